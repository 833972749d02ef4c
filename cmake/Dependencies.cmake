# All third-party libraries, found once; modules link the velmora::dep_* targets.
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(SDL2MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

add_library(velmora_dep_recast INTERFACE)
target_include_directories(velmora_dep_recast SYSTEM INTERFACE /usr/include/recastnavigation)
target_link_libraries(velmora_dep_recast INTERFACE DetourCrowd Detour Recast)

# Debian ships Dear ImGui as a static library; its SDL2 and OpenGL3 backends come as source.
add_library(velmora_dep_imgui STATIC
  /usr/share/doc/libimgui-dev/examples/backends/imgui_impl_sdl.cpp
  /usr/share/doc/libimgui-dev/examples/backends/imgui_impl_opengl3.cpp)
target_include_directories(velmora_dep_imgui SYSTEM PUBLIC /usr/include/imgui /usr/include/imgui/backends)
target_link_libraries(velmora_dep_imgui PUBLIC imgui PkgConfig::STB SDL2::SDL2 PkgConfig::EPOXY ${CMAKE_DL_LIBS})
set_target_properties(velmora_dep_imgui PROPERTIES POSITION_INDEPENDENT_CODE ON)
# The backend's own GL loader writes past its table under UBSan; epoxy loads GL for us anyway.
target_compile_definitions(velmora_dep_imgui PRIVATE IMGUI_IMPL_OPENGL_LOADER_CUSTOM)
target_compile_options(velmora_dep_imgui PRIVATE -include epoxy/gl.h)

add_library(velmora_dep_bullet INTERFACE)
target_include_directories(velmora_dep_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(velmora_dep_bullet INTERFACE ${BULLET_LIBRARIES})

if(VELMORA_TESTS)
  find_package(GTest REQUIRED)
endif()
if(VELMORA_BENCH)
  find_package(benchmark REQUIRED)
endif()

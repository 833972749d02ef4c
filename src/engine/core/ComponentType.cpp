/*
 * Keeps the table of component types by name and answers lookups of their fields and operations.
 * RegisterType gives a type its id and enters it in the registry, where content loading finds it
 * by the name in the JSON. Lookups that find nothing return null, so callers must test the result.
 */
#include "engine/core/ComponentType.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/TypeOf.h"

namespace velmora {

const char* ArgKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "none";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::Bool: return "bool";
    case ArgKind::String: return "string";
    case ArgKind::Object: return "object";
  }
  return "?";
}

const OperationDesc* ComponentType::FindOperation(std::string_view op) const {
  auto it = operations.find(std::string(op));
  return it == operations.end() ? nullptr : &it->second;
}

const FieldDesc* ComponentType::FindField(std::string_view field) const {
  for (auto& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

// Built on first call, so types may register during static initialization whatever the order of
// the source files.
ComponentRegistry& ComponentRegistry::Get() {
  static ComponentRegistry registry;
  return registry;
}

// The registry keeps the pointer, so the type must outlive it. A second type with the same name
// replaces the first.
void ComponentRegistry::Add(ComponentType* type) { byName[type->name] = type; }

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName.find(std::string(name));
  return it == byName.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() const {
  std::vector<const ComponentType*> out;
  for (auto& [_, t] : byName) out.push_back(t);
  return out;
}

namespace detail {
std::string DemangledName(const std::type_info& info) {
  int status = 0;
  // __cxa_demangle returns memory from malloc, so it is released with free. If it fails, the raw
  // type name is used.
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(info.name(), nullptr, nullptr, &status),
                                            std::free);
  std::string name = status == 0 && d ? d.get() : info.name();
  // Component names in content carry no namespace.
  if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
  return name;
}
void RegisterType(ComponentType& type) {
  static int nextId = 0;
  // Ids count up from 0 in order of registration, so they change when that order does.
  type.id = nextId++;
  ComponentRegistry::Get().Add(&type);
}
}  // namespace detail

}  // namespace velmora

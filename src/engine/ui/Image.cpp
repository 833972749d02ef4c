/*
 * Registers the fields of Image under their content names and names the values of its two enums.
 * Each list of names follows the order of the enumerators in the header, so a change to one needs
 * the same change in the other.
 */
#include "engine/ui/Image.h"

#include "engine/ui/UiDescribe.h"

namespace velmora {

template <>
struct EnumNames<Image::TYPE> {
  static constexpr std::array<const char*, 3> names{"simple", "sliced", "filled"};
};
template <>
struct EnumNames<Image::FILL_METHOD> {
  static constexpr std::array<const char*, 3> names{"horizontal", "vertical", "radial360"};
};

void Image::Describe(TypeBuilder<Image>& t) {
  t.Field("sprite", &Image::sprite);
  DescribeGraphicFields(t);
  t.Field("imageType", &Image::imageType);
  t.Field("fillMethod", &Image::fillMethod);
  t.Field("fillOrigin", &Image::fillOrigin);
  t.Field("fillAmount", &Image::fillAmount);
  t.Field("fillClockwise", &Image::fillClockwise);
  t.Field("preserveAspect", &Image::preserveAspect);
}

}  // namespace velmora

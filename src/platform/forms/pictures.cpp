/*
 * Keeps the one picture provider that is installed, and gives controls a pixmap by picture number:
 * empty for number 0 or when no provider is installed.
 */
#include "platform/forms/pictures.h"

namespace forms {

namespace {
// A function-local static, so the provider exists at its first use, whatever order static objects
// start in.
std::function<QPixmap(int32_t)>& Provider() {
  static std::function<QPixmap(int32_t)> p;
  return p;
}
}  // namespace

void SetPictureProvider(std::function<QPixmap(int32_t)> provider) {
  Provider() = std::move(provider);
}

QPixmap Picture(int32_t id) {
  if (id == 0 || !Provider()) return {};
  return Provider()(id);
}

}  // namespace forms

#pragma once

#include <QPixmap>
#include <cstdint>
#include <functional>

namespace forms {

// The pictures controls show by number (the add-in's bitmap resources). The resources layer
// installs the provider; without one, controls show no picture.
void SetPictureProvider(std::function<QPixmap(int32_t)> provider);
QPixmap Picture(int32_t id);

}  // namespace forms

#pragma once

// Button faces as icons: a pasted face (packed DIB with its one-bit mask) or one of the host's
// built-in faces by face id.

#include <QIcon>
#include <QImage>
#include <string>

#include "platform/win/commandbars.h"

namespace host {

// A packed DIB (24 or 32 bits per pixel, or 1 bit for a mask) as an image; null when it cannot
// be read.
QImage DibToImage(const std::string& dib);
// The face with the masked pixels transparent.
QImage FaceImage(const win::ButtonFace& face);
// The host's built-in face number `faceId`; null for 0.
QImage BuiltInFace(int32_t faceId);
// What a control shows: its pasted face, else its face id; a null icon for none.
QIcon FaceIcon(const win::CommandBarControl& control);

}  // namespace host

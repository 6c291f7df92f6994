#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/commandbars.h"
#include "platform/win/gdi.h"

// Toolbar button faces: a bitmap picture goes on the clipboard as CF_DIB, as "Toolbar Button
// Face" (a copy of the CF_DIB block) and as "Toolbar Button Mask" (one bit per pixel, set where
// the picture has the mask colour), which is what a button's PasteFace takes.
namespace zazav::mClipboard {

// The mask builder: 1 where a pixel (COLORREF, top row first) equals `maskRgb`, 0 elsewhere.
std::vector<uint32_t> ButtonMaskBits(const std::vector<uint32_t>& topDownPixels, uint32_t maskRgb);

// Puts the picture and its mask on the clipboard, adding to what is there. A missing picture, one
// that is not a bitmap, or one without a handle raises error 481 through the error service.
// `maskColour` is an OLE colour (an RGB value or a system colour).
void CopyBitmapAsButtonFace(const std::shared_ptr<win::StdPicture>& picture, uint32_t maskColour);

// The monochrome mask of a colour bitmap into `mask`; `mask` keeps its value when a side is below
// 1 or above 30000 pixels.
void CreateButtonMask(win::HGDIOBJ colourBitmap, uint32_t maskRgb, win::HGDIOBJ palette,
                      win::HGDIOBJ& mask);

// Adds "Toolbar Button Face" (a copy of the CF_DIB block there) and "Toolbar Button Mask" to the
// clipboard.
void CopyButtonMaskToClipboard(win::HGDIOBJ mask);

// Gives a button the picture as its face: the clipboard is emptied, the face copied and pasted,
// and then what the user had on the clipboard is put back.
void PasteButtonFace(const std::shared_ptr<win::CommandBarControl>& control,
                     const std::shared_ptr<win::StdPicture>& picture, uint32_t maskColour);

}  // namespace zazav::mClipboard

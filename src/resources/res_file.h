#pragma once

// The add-in's embedded resources, as VB's LoadResData and LoadResPicture reach them:
//   bitmaps 102 to 111: the toolbar faces, 16 x 16 pixels, magenta (&HFF00FF) where the face is
//                       transparent;
//   bitmaps 112 to 124, 126, 129 to 133 and 135: the explorer's outline pictures, and 150 to
//                       157 the faces of its eight buttons, drawn the same way;
//   bitmaps 160 to 171: the Snippet Manager's toolbar faces (add, edit and delete folder and
//                       record, the four moves, help and exit);
//   bitmaps 172 to 174: the scheme editor's Cut, Copy and Paste faces;
//   101 of type "ETALONNERLIX": the built-in template, an empty snippet database.
// An id (or type) the library does not hold raises error 326, as VB does.

#include <cstdint>
#include <memory>
#include <string>

#include <QImage>
#include <QPixmap>

#include "platform/win/gdi.h"

namespace zazav {

inline constexpr int32_t kFirstFaceBitmap = 102;
inline constexpr int32_t kLastFaceBitmap = 111;

inline constexpr int32_t kFirstExplorerButtonFace = 150;
inline constexpr int32_t kFirstManagerButtonFace = 160;
inline constexpr int32_t kLastManagerButtonFace = 171;
inline constexpr int32_t kFirstClipboardFace = 172;
inline constexpr int32_t kLastClipboardFace = 174;

inline constexpr int32_t kSnippetTemplateId = 101;
inline constexpr const char* kSnippetTemplateType = "ETALONNERLIX";

// LoadResData(id, type): the resource's bytes. The type compares without letter case.
std::string LoadResData(int32_t id, const std::string& type);

// Whether the library holds a bitmap of that id.
bool HasResBitmap(int32_t id);
// The bitmap's 16 x 16 pixels, magenta where it is transparent.
QImage ResBitmapImage(int32_t id);
// The same with an alpha channel: clear where the bitmap is magenta, as a control draws it.
QImage ResBitmapMasked(int32_t id);
// The picture a control shows for the id: the masked bitmap, or none when the library holds no
// bitmap of that id. The add-in hands it to the forms' controls as their picture provider.
QPixmap ResControlPicture(int32_t id);

// LoadResPicture(id, vbResBitmap): a bitmap picture.
std::shared_ptr<win::StdPicture> LoadResPicture(int32_t id);

}  // namespace zazav

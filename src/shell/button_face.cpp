/*
 * Puts a bitmap picture on the clipboard as a toolbar button face and can paste it onto a command
 * bar control. CopyBitmapAsButtonFace checks the picture, picks a palette, turns the OLE mask
 * colour into RGB and builds a one-bit mask through CreateButtonMask. It then writes CF_DIB, and
 * CopyButtonMaskToClipboard copies that block under the face format and adds the mask under the
 * mask format. CallObjects and OpenedClipboard release the drawing objects and close the clipboard
 * on every way out. PasteButtonFace wraps this in a saved-and-restored clipboard.
 */
#include "shell/button_face.h"

#include "platform/vb/error.h"
#include "platform/win/clipboard.h"
#include "runtime/proc_guard.h"

namespace zazav::mClipboard {

namespace {
// A side below 1 or above this leaves the mask unmade, and the later mask step then finds nothing
// usable.
constexpr int32_t kLargestSide = 30000;
// Error number raised at step 60 when the clipboard cannot be opened.
constexpr int32_t kCantOpenClipboard = 521;
constexpr const char* kFaceFormat = "Toolbar Button Face";
constexpr const char* kMaskFormat = "Toolbar Button Mask";

// Drawing objects made for one call go with it, however the call ends.
struct CallObjects {
  win::HGDIOBJ mask = 0;
  win::HGDIOBJ palette = 0;
  // Only a halftone palette made here is deleted; a palette that belongs to the picture stays with
  // it.
  bool paletteMadeHere = false;
  ~CallObjects() {
    if (mask) win::DeleteObject(mask);
    if (paletteMadeHere && palette) win::DeleteObject(palette);
  }
};

// The clipboard is closed again on every way out.
struct OpenedClipboard {
  // Opened at construction, so `open` is false when another window holds the clipboard, and the
  // destructor then closes nothing.
  bool open = win::OpenClipboard(0);
  ~OpenedClipboard() {
    if (open) win::CloseClipboard();
  }
};
}  // namespace

// Compares only the low 24 bits, so the top byte is ignored: pixel 0xFF00FF00 with mask 0x0000FF00
// gives 1. The result has the input's length, and empty input gives empty output.
std::vector<uint32_t> ButtonMaskBits(const std::vector<uint32_t>& topDownPixels, uint32_t maskRgb) {
  std::vector<uint32_t> bits(topDownPixels.size());
  const uint32_t mask = maskRgb & 0xFFFFFF;
  for (size_t i = 0; i < bits.size(); ++i)
    bits[i] = (topDownPixels[i] & 0xFFFFFF) == mask ? 1 : 0;
  return bits;
}

void CopyBitmapAsButtonFace(const std::shared_ptr<win::StdPicture>& picture, uint32_t maskColour) {
  ProcGuard proc("mClipboard", "CopyBitmapAsButtonFace");
  bool invalid = false;
  proc.Step(10, [&] {
    invalid = !picture || picture->Type() != win::vbPicTypeBitmap || picture->Handle() == 0;
    if (invalid) vb::Raise(vb::err::kInvalidPictureOrObject);
  });
  if (invalid || proc.Ended()) return;

  CallObjects objects;
  uint32_t rgb = 0;
  if (!proc.Step(30, [&] {
        objects.palette = picture->hPal();
        if (objects.palette == 0) {
          objects.palette = win::CreateHalftonePalette();
          objects.paletteMadeHere = true;
        }
      }))
    return;
  // Uses the palette chosen above so that a system colour maps to an RGB value the mask can
  // compare.
  if (!proc.Step(40, [&] { win::OleTranslateColor(maskColour, objects.palette, &rgb); })) return;
  if (!proc.Step(50,
                 [&] { CreateButtonMask(picture->Handle(), rgb, objects.palette, objects.mask); }))
    return;
  if (!proc.Step(60, [&] {
        // The clipboard closes when this step ends, before step 70 opens it again to read CF_DIB
        // back.
        OpenedClipboard clip;
        if (!clip.open) vb::Raise(kCantOpenClipboard, "", "Can't open Clipboard");
        win::SetClipboardData(win::CF_DIB, win::PackedDib(picture->Handle()));
      }))
    return;
  // Must run after step 60, because it copies the CF_DIB block just written.
  proc.Step(70, [&] { CopyButtonMaskToClipboard(objects.mask); });
}

void CreateButtonMask(win::HGDIOBJ colourBitmap, uint32_t maskRgb, win::HGDIOBJ /*palette*/,
                      win::HGDIOBJ& mask) {
  ProcGuard proc("mClipboard", "CreateButtonMask");
  win::BitmapInfo info;
  bool tooBig = false;
  if (!proc.Step(10, [&] {
        if (!win::GetBitmapInfo(colourBitmap, info)) vb::Raise(vb::err::kInvalidPictureOrObject);
        // Zero or negative sides also count as too big.
        tooBig = info.width < 1 || info.height < 1 || info.width > kLargestSide ||
                 info.height > kLargestSide;
      }))
    return;
  if (tooBig) return;
  if (!proc.Step(20, [&] {
        const win::HGDIOBJ made = win::CreateMonochromeBitmap(info.width, info.height);
        if (made == 0) vb::Raise(vb::err::kOutOfMemory);
        // Assigned only after creation succeeds; the caller's CallObjects deletes it.
        mask = made;
      }))
    return;
  proc.Step(30, [&] {
    const std::vector<uint32_t>* pixels = win::BitmapPixels(colourBitmap);
    if (!pixels) vb::Raise(vb::err::kInvalidPictureOrObject);
    win::SetBitmapPixels(mask, ButtonMaskBits(*pixels, maskRgb));
  });
}

void CopyButtonMaskToClipboard(win::HGDIOBJ mask) {
  ProcGuard proc("mClipboard", "CopyButtonMaskToClipboard");
  win::BitmapInfo info;
  bool usable = false;
  if (!proc.Step(10, [&] {
        usable = win::GetBitmapInfo(mask, info) && info.bitsPerPixel == 1 &&
                 win::DibRowSize(info.width, 1) * info.height >= 1;
      }))
    return;
  if (!usable) return;

  // Unlike step 60, a clipboard that cannot be opened ends the call without raising.
  OpenedClipboard clip;
  if (!clip.open) return;
  uint32_t faceFormat = 0, maskFormat = 0;
  if (!proc.Step(20, [&] {
        // Registering by name returns the same format id each time, so repeated calls reuse the
        // formats.
        faceFormat = win::RegisterClipboardFormatA(kFaceFormat);
        maskFormat = win::RegisterClipboardFormatA(kMaskFormat);
      }))
    return;
  if (!proc.Step(30, [&] {
        // When no CF_DIB is present, only the mask is added.
        if (auto dib = win::GetClipboardData(win::CF_DIB))
          win::SetClipboardData(faceFormat, *dib);  // a byte-for-byte copy of the whole block
      }))
    return;
  proc.Step(40, [&] { win::SetClipboardData(maskFormat, win::PackedDib(mask)); });
}

void PasteButtonFace(const std::shared_ptr<win::CommandBarControl>& control,
                     const std::shared_ptr<win::StdPicture>& picture, uint32_t maskColour) {
  // Declared before `restore`, so it outlives the reference that Restore holds.
  const win::ClipboardContent saved = win::SaveClipboard();
  struct Restore {
    const win::ClipboardContent& content;
    // Runs on every way out, so the user's clipboard comes back even if the copy or the paste
    // fails.
    ~Restore() { win::RestoreClipboard(content); }
  } restore{saved};
  {
    OpenedClipboard clip;
    // The inner scope closes the clipboard again before CopyBitmapAsButtonFace opens it.
    if (clip.open) win::EmptyClipboard();
  }
  CopyBitmapAsButtonFace(picture, maskColour);
  // Checked only after the copy, so the clipboard already holds the face when this raises.
  if (!control) vb::Raise(vb::err::kObjectNotSet);
  control->PasteFace();
}

}  // namespace zazav::mClipboard

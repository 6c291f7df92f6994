/*
 * Checks the resource loader. LoadResData returns the embedded snippet template for its id and
 * type, whatever the letter case of the type. LoadResPicture and the QImage helpers return 16 by
 * 16 bitmap faces from several id ranges, drawn on 0xFF00FF as the mask colour. Every other
 * request raises VB error 326, with the requested id in its text.
 */
#include "resources/res_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/vb/error.h"
#include "resources/empty_snippet_db.h"
#include "test_support.h"

namespace zazav {
namespace {

TEST(ResFile, TheSnippetTemplateIsDataOfItsOwnType) {
  const std::string bytes = LoadResData(kSnippetTemplateId, kSnippetTemplateType);
  EXPECT_TRUE(bytes == resources::EmptySnippetDatabase());
  EXPECT_TRUE(LoadResData(101, "EtalonNerlix") == bytes);  // the type without letter case
  EXPECT_EQ(bytes.substr(0, 16), std::string("SQLite format 3\0", 16));
}

TEST(ResFile, EveryFaceIsASixteenPixelBitmapOnTheMaskColour) {
  // The toolbar faces, the explorer's outline pictures and its button faces, the Snippet
  // Manager's button faces and the scheme editor's clipboard faces.
  std::vector<int32_t> ids;
  // Ranges are inclusive, except the explorer's eight button faces, which are counted from their
  // first id.
  for (int32_t id = kFirstFaceBitmap; id <= kLastFaceBitmap; ++id)
    ids.push_back(id);
  // The outline pictures are listed one by one because their run has gaps: 125, 127, 128 and 134
  // are left out, and 125 is checked as missing below.
  for (int32_t id : {112, 113, 114, 115, 116, 117, 118, 119, 120, 121,
                     122, 123, 124, 126, 129, 130, 131, 132, 133, 135})
    ids.push_back(id);
  for (int32_t id = kFirstExplorerButtonFace; id < kFirstExplorerButtonFace + 8; ++id)
    ids.push_back(id);
  for (int32_t id = kFirstManagerButtonFace; id <= kLastManagerButtonFace; ++id)
    ids.push_back(id);
  for (int32_t id = kFirstClipboardFace; id <= kLastClipboardFace; ++id)
    ids.push_back(id);
  for (int32_t id : ids) {
    EXPECT_TRUE(HasResBitmap(id));
    SCOPED_TRACE(id);
    const auto picture = LoadResPicture(id);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Type(), win::vbPicTypeBitmap);
    win::BitmapInfo info;
    ASSERT_TRUE(win::GetBitmapInfo(picture->Handle(), info));
    EXPECT_EQ(info.width, 16);
    EXPECT_EQ(info.height, 16);
    const auto* px = win::BitmapPixels(picture->Handle());
    ASSERT_TRUE(px);
    EXPECT_EQ(px->front(), 0xFF00FFu);  // the top-left corner is transparent
    // Requiring more than 10 pixels off the mask colour rules out a face that is blank apart from
    // the mask.
    size_t drawn = 0;
    for (uint32_t c : *px)
      drawn += c != 0xFF00FFu;
    EXPECT_GT(drawn, 10u);
  }
}

TEST(ResFile, TheMaskedImageIsClearExactlyWhereTheBitmapIsMagenta) {
  for (int32_t id : {kFirstFaceBitmap, 115, kFirstManagerButtonFace, kLastManagerButtonFace}) {
    SCOPED_TRACE(id);
    const QImage plain = ResBitmapImage(id);
    const QImage masked = ResBitmapMasked(id);
    ASSERT_EQ(masked.size(), plain.size());
    for (int y = 0; y < plain.height(); ++y)
      for (int x = 0; x < plain.width(); ++x) {
        const QRgb p = plain.pixel(x, y), m = masked.pixel(x, y);
        // Only the low 24 bits are compared, so the plain image's alpha does not matter. Magenta
        // pixels must be fully transparent in the masked image, and every other pixel must be the
        // plain colour made opaque.
        if ((p & 0xFFFFFFu) == 0xFF00FFu) {
          EXPECT_EQ(qAlpha(m), 0) << x << "," << y;
        } else {
          EXPECT_EQ(m, p | 0xFF000000u) << x << "," << y;
        }
      }
  }
}

TEST(ResFile, AnythingElseIsError326AsVbRaisesIt) {
  struct Case {
    const char* what;
    std::function<void()> load;
    const char* text;
  } cases[] = {
      {"data of another id", [] { LoadResData(102, kSnippetTemplateType); },
       "Resource with identifier '102' not found"},
      {"data of another type", [] { LoadResData(101, "CUSTOM"); },
       "Resource with identifier '101' not found"},
      {"the template as a picture", [] { LoadResPicture(101); },
       "Resource with identifier '101' not found"},
      {"a bitmap between the faces and the outline pictures", [] { LoadResPicture(125); },
       "Resource with identifier '125' not found"},
      {"a bitmap past the explorer's button faces",
       [] { LoadResPicture(kFirstExplorerButtonFace + 8); },
       "Resource with identifier '158' not found"},
      {"a bitmap between the explorer's and the Snippet Manager's faces",
       [] { LoadResPicture(kFirstManagerButtonFace - 1); },
       "Resource with identifier '159' not found"},
      {"a bitmap past the scheme editor's clipboard faces",
       [] { LoadResPicture(kLastClipboardFace + 1); }, "Resource with identifier '175' not found"},
  };
  // Each case must throw VbError. A case that returns adds a failure and the loop goes on; an
  // exception of another type escapes and fails the test.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.load();
      ADD_FAILURE() << "nothing raised";
    } catch (const vb::VbError& e) {
      // The text gives the requested id in decimal; for example, kLastClipboardFace + 1 appears as
      // 175.
      EXPECT_EQ(e.Number(), 326);
      EXPECT_EQ(e.Description(), c.text);
    }
  }
}

}  // namespace
}  // namespace zazav

#include "platform/render/ImageFile.h"
#include "platform/render/Texture2D.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

TEST(Texture2D, PixelZeroIsTheBottomLeftAndSurvivesPng) {
    Texture2D texture(3, 2, Color::black());
    texture.SetPixel(0, 0, Color::red());  // bottom left
    texture.SetPixel(2, 1, Color::blue()); // top right
    // Files store the top row first: the blue pixel is in the first row, the red in the last.
    const Bitmap& bitmap = texture.bitmap();
    // A byte lies at (row * width + column) * 4 + channel. Blue of the top right pixel is (0 * 3 +
    // 2) * 4 + 2 = byte 10, red of the bottom left one (1 * 3 + 0) * 4 + 0 = byte 12.
    EXPECT_EQ(bitmap.pixels[(0 * 3 + 2) * 4 + 2], 255) << "top right is blue";
    EXPECT_EQ(bitmap.pixels[(1 * 3 + 0) * 4 + 0], 255) << "bottom left is red";

    Texture2D copy;
    ASSERT_TRUE(copy.LoadImage(texture.EncodeToPNG()));
    EXPECT_EQ(copy.width(), 3);
    EXPECT_EQ(copy.height(), 2);
    EXPECT_EQ(copy.GetPixel(0, 0), Color::red());
    EXPECT_EQ(copy.GetPixel(2, 1), Color::blue());
    EXPECT_EQ(copy.GetPixel(1, 0), Color::black());
}

TEST(Texture2D, SetPixelOutsideIsIgnoredAndApplyBumpsTheVersion) {
    Texture2D texture(2, 2);
    uint32_t before = texture.version();
    texture.SetPixel(-1, 0, Color::red());
    texture.SetPixel(2, 0, Color::red());
    texture.Apply();
    EXPECT_GT(texture.version(), before) << "the renderer uploads again after Apply";
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(texture.GetPixel(x, y), Color::white());
}

TEST(Texture2D, MissingOrBrokenFileIsMagentaWithOneError) {
    TestWorld test;
    Texture2D::ClearCache();
    test.WriteContent("textures/broken.png", "not a picture");
    // These compare pointers: each failed load hands out the same shared texture. Two uses of the
    // missing file and one of the broken file give two errors, counted before the refused path is
    // tried.
    EXPECT_EQ(Texture2D::Load("textures/missing.png"), Texture2D::magenta());
    EXPECT_EQ(Texture2D::Load("textures/missing.png"), Texture2D::magenta());
    EXPECT_EQ(Texture2D::Load("textures/broken.png"), Texture2D::magenta());
    EXPECT_EQ(TestWorld::Errors().size(), 2u) << "one line per file, not per use";
    EXPECT_EQ(Texture2D::Load("../outside.png"), Texture2D::magenta())
        << "paths leaving the content folder are refused";
}

TEST(Texture2D, LoadsAPngFromContent) {
    TestWorld test;
    Texture2D::ClearCache();
    Texture2D source(4, 4, Color(0, 1, 0, 1));
    std::vector<uint8_t> png = source.EncodeToPNG();
    test.WriteContent("textures/green.png", std::string(png.begin(), png.end()));
    Texture2D* loaded = Texture2D::Load("textures/green.png");
    ASSERT_NE(loaded, Texture2D::magenta());
    EXPECT_EQ(loaded->width(), 4);
    EXPECT_EQ(loaded->GetPixel(3, 3), Color(0, 1, 0, 1));
    EXPECT_TRUE(TestWorld::Errors().empty());
}

TEST(ImageFile, SavePngRefusesAnEmptyPictureAndAMissingFolder) {
    std::string error;
    EXPECT_FALSE(ImageFile::SavePng("/tmp/never.png", Bitmap{}, &error));
    EXPECT_FALSE(error.empty());
    Texture2D texture(2, 2);
    error.clear();
    EXPECT_FALSE(ImageFile::SavePng("/no/such/folder/shot.png", texture.bitmap(), &error));
    EXPECT_FALSE(error.empty());
}

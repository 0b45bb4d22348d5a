// The drawing pieces under the renderer: places on the atlas's pages, pictures drawn from a
// page as from textures of their own, and draw lists that clip on the processor.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/sdl/DrawList.h"
#include "platform/sdl/ShelfPacker.h"
#include "platform/sdl/TextureAtlas.h"

namespace {

using engine::DrawList;
using engine::ShelfPacker;
using engine::TextureAtlas;
using engine::TexturePart;

bool Overlap(const SDL_Rect& a, const SDL_Rect& b) { return SDL_HasIntersection(&a, &b) == SDL_TRUE; }

// Mixed heights fill shelves without overlapping or leaving the page; a full page refuses;
// freed places are found again, also by rectangles of another size.
TEST(ShelfPacker, PlacesWithoutOverlapAndReusesWhatIsFreed) {
  ShelfPacker packer(100, 60);
  std::vector<SDL_Rect> placed;
  const SDL_Rect page{0, 0, 100, 60};
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{30, 20}, {30, 18}, {40, 15}, {50, 20}, {60, 12}, {20, 10}}) {
    const auto place = packer.Place(w, h);
    ASSERT_TRUE(place) << w << "x" << h;
    EXPECT_EQ(place->w, w);
    EXPECT_EQ(place->h, h);
    SDL_Rect inside;
    EXPECT_TRUE(SDL_IntersectRect(&*place, &page, &inside) && SDL_RectEquals(&inside, &*place)) << "on the page";
    for (const SDL_Rect& other : placed) EXPECT_FALSE(Overlap(*place, other)) << w << "x" << h;
    placed.push_back(*place);
  }
  EXPECT_FALSE(packer.Place(101, 1)) << "wider than the page";
  EXPECT_FALSE(packer.Place(100, 30)) << "no room left";

  // Two neighbours freed make one gap, wide enough for their sum.
  packer.Free(placed[0]);
  packer.Free(placed[1]);
  const auto joined = packer.Place(60, 20);
  ASSERT_TRUE(joined);
  EXPECT_EQ(joined->y, placed[0].y);

  // Everything freed: the whole page is free again.
  packer.Free(*joined);
  for (std::size_t i = 2; i < placed.size(); ++i) packer.Free(placed[i]);
  EXPECT_TRUE(packer.empty());
  EXPECT_TRUE(packer.Place(100, 60));
}

// Rectangles much lower than a shelf open a shelf of their own, so that a page of small
// labels is not spent on high shelves.
TEST(ShelfPacker, KeepsLowRectanglesOffHighShelves) {
  ShelfPacker packer(100, 100);
  const auto high = packer.Place(10, 60);
  const auto low = packer.Place(10, 10);
  ASSERT_TRUE(high && low);
  EXPECT_EQ(low->y, 60);
}

// SDL's offscreen window with a hardware-style renderer (GL through the software
// rasterizer): the texture scaling the game's renderer uses.
class Drawing : public ::testing::Test {
 protected:
  static constexpr int kSize = 64;
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("drawing test", 0, 0, kSize, kSize, 0);
    ASSERT_TRUE(window_) << SDL_GetError();
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    ASSERT_TRUE(renderer_) << SDL_GetError();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }
  void TearDown() override {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  std::vector<uint32_t> Pixels() {
    std::vector<uint32_t> pixels(kSize * kSize);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kSize * 4);
    return pixels;
  }
  std::vector<uint32_t> Drawn(const DrawList& list) {
    list.Submit(renderer_);
    return Pixels();
  }
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

// A picture `w` x `h` of `colour` with a differently coloured rim.
SDL_Surface* Picture(int w, int h, uint32_t colour, uint32_t rim) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] = (x == 0 || y == 0 || x == w - 1 || y == h - 1) ? rim : colour;
  return s;
}

void Quad(DrawList& list, const TexturePart& part, SDL_FRect r, const SDL_FRect& uv = {0, 0, 1, 1}) {
  const SDL_FPoint corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
  list.Add(part.texture, corners, {255, 255, 255, 255}, part ? part.Map(uv) : uv);
}

// Pictures on a shared page, enlarged and shrunk with smooth scaling, come out as from
// textures of their own: nothing of their neighbours on the page bleeds in at the edges. All
// of them draw in one call.
TEST_F(Drawing, PicturesOnAPageLookAsFromTexturesOfTheirOwn) {
  TextureAtlas atlas(renderer_);
  std::vector<SDL_Surface*> pictures = {Picture(6, 6, 0xFF2040E0u, 0xFFF0F020u), Picture(7, 5, 0xFFE02020u, 0x80000000u),
                                        Picture(40, 40, 0xFF20C040u, 0xFFFFFFFFu)};
  const std::vector<SDL_FRect> places = {{1, 1, 30, 30}, {33.5f, 2.25f, 29, 20}, {2, 34, 23, 27}};
  std::vector<TexturePart> parts;
  for (SDL_Surface* p : pictures) parts.push_back(atlas.Make(p));
  ASSERT_TRUE(parts[0] && parts[1] && parts[2]);
  EXPECT_EQ(parts[0].texture, parts[1].texture) << "one page";

  DrawList shared;
  shared.Begin({0, 0, 0, 255}, kSize, kSize);
  for (std::size_t i = 0; i < parts.size(); ++i) Quad(shared, parts[i], places[i]);
  EXPECT_EQ(shared.drawCalls(), 1u);
  const std::vector<uint32_t> fromPage = Drawn(shared);

  DrawList own;
  own.Begin({0, 0, 0, 255}, kSize, kSize);
  std::vector<SDL_Texture*> textures;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, pictures[i]);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    textures.push_back(t);
    Quad(own, {t, {0, 0, pictures[i]->w, pictures[i]->h}, pictures[i]->w, pictures[i]->h}, places[i]);
  }
  const std::vector<uint32_t> fromOwn = Drawn(own);
  int differing = 0;
  for (std::size_t i = 0; i < fromOwn.size(); ++i) {
    const auto channel = [](uint32_t p, int c) { return static_cast<int>((p >> (8 * c)) & 0xFF); };
    for (int c = 0; c < 4; ++c) differing += std::abs(channel(fromPage[i], c) - channel(fromOwn[i], c)) > 1;
  }
  EXPECT_EQ(differing, 0);

  for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
  for (const TexturePart& part : parts) atlas.Release(part);
  for (SDL_Surface* p : pictures) SDL_FreeSurface(p);
}

// A picture too large for a page gets a texture of its own; a freed place takes the next
// picture of its size.
TEST_F(Drawing, LargePicturesGetTexturesOfTheirOwnAndFreedPlacesAreReused) {
  TextureAtlas atlas(renderer_);
  SDL_Surface* large = Picture(300, 20, 0xFFFFFFFFu, 0xFF000000u);
  SDL_Surface* small = Picture(10, 10, 0xFFFFFFFFu, 0xFF000000u);
  const TexturePart own = atlas.Make(large);
  ASSERT_TRUE(own);
  EXPECT_EQ(own.textureWidth, 300);
  EXPECT_EQ(own.textureHeight, 20);
  const TexturePart first = atlas.Make(small);
  atlas.Release(first);
  const TexturePart again = atlas.Make(small);
  EXPECT_EQ(again.texture, first.texture);
  EXPECT_TRUE(SDL_RectEquals(&again.pixels, &first.pixels));
  atlas.Release(again);
  atlas.Release(own);
  SDL_FreeSurface(large);
  SDL_FreeSurface(small);
}

// Unturned quads under a clip are cut on the processor: the pixels are those the renderer's
// clipping gives, and the quads join one draw call with the unclipped ones around them. Turned
// quads keep the renderer's clipping; a quad wholly outside the clip is left out.
TEST_F(Drawing, ClippedQuadsAreCutToTheClipAndJoinTheirRun) {
  TextureAtlas atlas(renderer_);
  SDL_Surface* picture = Picture(8, 8, 0xFF3070F0u, 0xFFF07030u);
  const TexturePart part = atlas.Make(picture);
  ASSERT_TRUE(part);
  const SDL_Rect clip{10, 12, 30, 25};
  const SDL_FRect inside{20, 20, 10, 10}, across{4.5f, 8.25f, 40, 36}, outside{50, 50, 8, 8};

  DrawList cut;
  cut.Begin({0, 0, 0, 255}, kSize, kSize);
  Quad(cut, part, {0, 40, 10, 10});
  cut.Clip(clip);
  for (const SDL_FRect& r : {inside, across, outside}) Quad(cut, part, r, {0.25f, 0, 0.75f, 1});
  cut.Clip(std::nullopt);
  Quad(cut, part, {50, 0, 10, 10});
  EXPECT_EQ(cut.drawCalls(), 1u);
  const std::vector<uint32_t> cutPixels = Drawn(cut);

  // The same with the renderer's clipping.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  auto draw = [&](const SDL_FRect& r, const std::optional<SDL_Rect>& c, const SDL_FRect& uv) {
    const SDL_FRect t = part.Map(uv);
    const SDL_Color white{255, 255, 255, 255};
    const SDL_Vertex v[4] = {{{r.x, r.y}, white, {t.x, t.y}},
                             {{r.x + r.w, r.y}, white, {t.x + t.w, t.y}},
                             {{r.x + r.w, r.y + r.h}, white, {t.x + t.w, t.y + t.h}},
                             {{r.x, r.y + r.h}, white, {t.x, t.y + t.h}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderSetClipRect(renderer_, c ? &*c : nullptr);
    SDL_RenderGeometry(renderer_, part.texture, v, 4, indices, 6);
  };
  draw({0, 40, 10, 10}, std::nullopt, {0, 0, 1, 1});
  for (const SDL_FRect& r : {inside, across, outside}) draw(r, clip, {0.25f, 0, 0.75f, 1});
  draw({50, 0, 10, 10}, std::nullopt, {0, 0, 1, 1});
  SDL_RenderSetClipRect(renderer_, nullptr);
  const std::vector<uint32_t> clippedPixels = Pixels();
  int differing = 0;
  for (std::size_t i = 0; i < cutPixels.size(); ++i) {
    const auto channel = [](uint32_t p, int c) { return static_cast<int>((p >> (8 * c)) & 0xFF); };
    for (int c = 0; c < 4; ++c) differing += std::abs(channel(cutPixels[i], c) - channel(clippedPixels[i], c)) > 1;
  }
  EXPECT_EQ(differing, 0);

  DrawList turned;
  turned.Begin({0, 0, 0, 255}, kSize, kSize);
  turned.Clip(clip);
  const SDL_FPoint diamond[4] = {{32, 0}, {64, 32}, {32, 64}, {0, 32}};
  turned.Add(part.texture, diamond, {255, 255, 255, 255}, part.Map({0, 0, 1, 1}));
  const std::vector<uint32_t> turnedPixels = Drawn(turned);
  EXPECT_EQ(turnedPixels[5 * kSize + 32], 0xFF000000u) << "above the clip";
  EXPECT_NE(turnedPixels[30 * kSize + 32], 0xFF000000u) << "inside it";

  atlas.Release(part);
  SDL_FreeSurface(picture);
}

// An opaque colour over the whole frame before anything else is the frame's clear colour; a
// translucent one, or one after other quads, is drawn.
TEST_F(Drawing, AnOpaqueColourOverTheFrameFirstBecomesTheClear) {
  const SDL_FPoint frame[4] = {{0, 0}, {kSize, 0}, {kSize, kSize}, {0, kSize}};
  DrawList list;
  list.Begin({0, 0, 0, 255}, kSize, kSize);
  list.Add(nullptr, frame, {20, 120, 40, 255});
  EXPECT_EQ(list.drawCalls(), 0u);
  EXPECT_EQ(Drawn(list)[kSize * kSize / 2], 0xFF147828u);

  list.Begin({0, 0, 0, 255}, kSize, kSize);
  list.Add(nullptr, frame, {20, 120, 40, 128});
  EXPECT_EQ(list.drawCalls(), 1u);
  list.Begin({0, 0, 0, 255}, kSize, kSize);
  const SDL_FPoint corner[4] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  list.Add(nullptr, corner, {255, 255, 255, 255});
  list.Add(nullptr, frame, {20, 120, 40, 255});
  EXPECT_EQ(list.drawCalls(), 1u);
  EXPECT_EQ(Drawn(list)[kSize * kSize / 2], 0xFF147828u);
}

}  // namespace

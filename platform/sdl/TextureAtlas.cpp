#include "platform/sdl/TextureAtlas.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/sdl/MakeTexture.h"

namespace engine {
namespace {

// Pages of 1024 x 1024 pixels (4 MiB each) hold a few hundred cards' and labels' pictures;
// pictures up to 256 pixels on either side go onto them.
constexpr int kPageSize = 1024;
constexpr int kMostOnPage = 256;
constexpr std::size_t kMostPages = 4;
// Each picture is framed by a copy of its edge pixels, so that smooth scaling near its edge
// reads its own pixels, as from a texture of its own, and never its neighbour's.
constexpr int kFrame = 1;

// The pixels of `surface` (ARGB8888, unlocked) with the frame around them, row after row.
std::vector<uint32_t> Framed(SDL_Surface* surface) {
  const int w = surface->w, h = surface->h, fw = w + 2 * kFrame, fh = h + 2 * kFrame;
  std::vector<uint32_t> framed(static_cast<std::size_t>(fw) * fh);
  SDL_LockSurface(surface);
  for (int y = 0; y < fh; ++y) {
    const int from = std::clamp(y - kFrame, 0, h - 1);
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + from * surface->pitch);
    uint32_t* out = &framed[static_cast<std::size_t>(y) * fw];
    std::memcpy(out + kFrame, row, static_cast<std::size_t>(w) * 4);
    for (int x = 0; x < kFrame; ++x) {
      out[x] = row[0];
      out[fw - 1 - x] = row[w - 1];
    }
  }
  SDL_UnlockSurface(surface);
  return framed;
}

}  // namespace

SDL_FRect TexturePart::Map(const SDL_FRect& uv) const {
  const float tw = static_cast<float>(textureWidth), th = static_cast<float>(textureHeight);
  return {(static_cast<float>(pixels.x) + uv.x * static_cast<float>(pixels.w)) / tw,
          (static_cast<float>(pixels.y) + uv.y * static_cast<float>(pixels.h)) / th,
          uv.w * static_cast<float>(pixels.w) / tw, uv.h * static_cast<float>(pixels.h) / th};
}

TextureAtlas::TextureAtlas(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0 && (info.max_texture_width == 0 || info.max_texture_width >= kPageSize) &&
      (info.max_texture_height == 0 || info.max_texture_height >= kPageSize))
    pageSize_ = kPageSize;
  if (!pageSize_) return;
  const uint32_t white = 0xFFFFFFFFu;
  if (SDL_Surface* one = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(&white), 1, 1, 32, 4,
                                                            SDL_PIXELFORMAT_ARGB8888)) {
    white_ = Make(one);
    SDL_FreeSurface(one);
  }
}

TextureAtlas::~TextureAtlas() {
  for (Page& page : pages_) SDL_DestroyTexture(page.texture);
}

TexturePart TextureAtlas::Place(int width, int height) {
  auto placed = [&](Page& page) -> TexturePart {
    const auto place = page.packer.Place(width, height);
    if (!place) return {};
    return {page.texture, *place, pageSize_, pageSize_};
  };
  for (Page& page : pages_)
    if (TexturePart part = placed(page)) return part;
  if (pages_.size() >= kMostPages) return {};
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, pageSize_, pageSize_);
  if (!texture) return {};
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  pages_.push_back({texture, ShelfPacker(pageSize_, pageSize_)});
  return placed(pages_.back());
}

TexturePart TextureAtlas::Make(SDL_Surface* surface) {
  if (pageSize_ && surface->w > 0 && surface->h > 0 && surface->w <= kMostOnPage && surface->h <= kMostOnPage) {
    SDL_Surface* converted = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                                 ? nullptr
                                 : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* argb = converted ? converted : surface;
    TexturePart part;
    if (argb->format->format == SDL_PIXELFORMAT_ARGB8888)
      part = Place(argb->w + 2 * kFrame, argb->h + 2 * kFrame);
    if (part) {
      const SDL_Rect framedPlace = part.pixels;
      part.pixels = {framedPlace.x + kFrame, framedPlace.y + kFrame, argb->w, argb->h};
      const std::vector<uint32_t> framed = Framed(argb);
      if (SDL_UpdateTexture(part.texture, &framedPlace, framed.data(), framedPlace.w * 4) != 0) {
        Release(part);
        part = {};
      }
    }
    SDL_FreeSurface(converted);
    if (part) return part;
  }
  // Too large for a page, or no page has room: a texture of its own.
  SDL_Texture* texture = MakeTexture(renderer_, surface);
  if (!texture) return {};
  return {texture, {0, 0, surface->w, surface->h}, surface->w, surface->h};
}

void TextureAtlas::Release(const TexturePart& part) {
  if (!part) return;
  for (Page& page : pages_)
    if (page.texture == part.texture) {
      page.packer.Free({part.pixels.x - kFrame, part.pixels.y - kFrame, part.pixels.w + 2 * kFrame,
                        part.pixels.h + 2 * kFrame});
      return;
    }
  SDL_DestroyTexture(part.texture);
}

}  // namespace engine

#pragma once
// How an image preview arranges its pictures: one at a time, or a page of a grid.
#include <cstdint>
#include <optional>

namespace pellora::views {

enum class ImagePreviewDisplayMode { single, grid };

struct ImagePreviewGridLayout {
  std::int64_t columns = 3;
  std::int64_t rows = 2;

  std::int64_t cellsPerPage() const { return columns * rows; }
  friend bool operator==(const ImagePreviewGridLayout&, const ImagePreviewGridLayout&) = default;
};

// The overview a preview offers: a grid, or the single picture (no grid).
struct ImagePreviewResolvedLayout {
  std::optional<ImagePreviewGridLayout> grid;

  static ImagePreviewResolvedLayout single() { return {}; }
  static ImagePreviewResolvedLayout gridOf(std::int64_t columns, std::int64_t rows) {
    return {ImagePreviewGridLayout{columns, rows}};
  }
  bool isGrid() const { return grid.has_value(); }
  friend bool operator==(const ImagePreviewResolvedLayout&, const ImagePreviewResolvedLayout&) = default;
};

}  // namespace pellora::views

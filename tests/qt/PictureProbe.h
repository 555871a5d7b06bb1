#pragma once
// Looks into a picture of a window where a view puts its content: the view's area in the picture,
// the area's background (its commonest colour) and its ink (the pixels far from that background).
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <utility>

#include "platform/ui/View.h"

namespace pellora::testing {

class PictureProbe {
 public:
  PictureProbe(const QString& path, double windowHeight)
      : image_(QImage(path).convertToFormat(QImage::Format_RGB32)), windowHeight_(windowHeight) {}
  // A picture already taken; of one widget, without the window's height, areaOf is of no use.
  explicit PictureProbe(const QImage& image, double windowHeight = 0)
      : image_(image.convertToFormat(QImage::Format_RGB32)), windowHeight_(windowHeight) {}

  bool isNull() const { return image_.isNull(); }
  const QImage& image() const { return image_; }

  // The view's bounds in the picture (the view tree's y-up window coordinates flipped).
  QRect areaOf(const platform::View& view) const {
    const platform::Rect inWindow = view.convertRectToView(view.bounds(), nullptr);
    return QRect(static_cast<int>(std::lround(inWindow.minX())),
                 static_cast<int>(std::lround(windowHeight_ - inWindow.maxY())),
                 static_cast<int>(std::lround(inWindow.width())), static_cast<int>(std::lround(inWindow.height())));
  }

  QRgb background(const QRect& area) const {
    std::map<QRgb, int> counts;
    forEach(area, [&](QRgb pixel) { ++counts[pixel]; });
    QRgb commonest = 0;
    int most = -1;
    for (const auto& [pixel, count] : counts) {
      if (count > most) commonest = pixel, most = count;
    }
    return commonest;
  }

  // Pixels that differ from the area's background by more than a faint anti-aliasing edge.
  int inkCount(const QRect& area) const { return countWhere(area, isInk(background(area))); }

  int countWhere(const QRect& area, const std::function<bool(QRgb)>& test) const {
    int count = 0;
    forEach(area, [&](QRgb pixel) { count += test(pixel) ? 1 : 0; });
    return count;
  }

  // How many pixels along the area's edges, one pixel in, pass the test: a ring drawn round it.
  int ringCountWhere(const QRect& area, const std::function<bool(QRgb)>& test) const {
    const QRect inside = area.intersected(image_.rect()).adjusted(1, 1, -1, -1);
    int count = 0;
    for (int x = inside.left(); x <= inside.right(); ++x) {
      count += test(image_.pixel(x, inside.top())) + test(image_.pixel(x, inside.bottom()));
    }
    for (int y = inside.top() + 1; y < inside.bottom(); ++y) {
      count += test(image_.pixel(inside.left(), y)) + test(image_.pixel(inside.right(), y));
    }
    return count;
  }

  // Within the tolerance (a sum of the channels' differences) of the colour.
  static std::function<bool(QRgb)> isNear(QColor colour, int tolerance = 60) {
    return [colour, tolerance](QRgb pixel) {
      return std::abs(qRed(pixel) - colour.red()) + std::abs(qGreen(pixel) - colour.green()) +
                 std::abs(qBlue(pixel) - colour.blue()) < tolerance;
    };
  }

  // The rightmost column of the area with ink, or -1.
  int inkRight(const QRect& area) const {
    const auto ink = isInk(background(area));
    const QRect inside = area.intersected(image_.rect());
    for (int x = inside.right(); x >= inside.left(); --x) {
      for (int y = inside.top(); y <= inside.bottom(); ++y) {
        if (ink(image_.pixel(x, y))) return x;
      }
    }
    return -1;
  }

  // The leftmost column of the area with ink, or -1.
  int inkLeft(const QRect& area) const {
    const auto ink = isInk(background(area));
    const QRect inside = area.intersected(image_.rect());
    for (int x = inside.left(); x <= inside.right(); ++x) {
      for (int y = inside.top(); y <= inside.bottom(); ++y) {
        if (ink(image_.pixel(x, y))) return x;
      }
    }
    return -1;
  }

  // The first and last rows with ink in the columns `left` to `right` of the area (ink told
  // from the whole area's background); {-1, -1} without ink.
  std::pair<int, int> inkRows(const QRect& area, int left, int right) const {
    const auto ink = isInk(background(area));
    const QRect inside = area.intersected(image_.rect()).intersected(QRect(QPoint(left, area.top()), QPoint(right, area.bottom())));
    std::pair<int, int> rows{-1, -1};
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
      for (int x = inside.left(); x <= inside.right(); ++x) {
        if (!ink(image_.pixel(x, y))) continue;
        if (rows.first < 0) rows.first = y;
        rows.second = y;
        break;
      }
    }
    return rows;
  }

  // The contrast ratio (1 to 21) between the background and the ink farthest from it: 3 or more
  // reads, as text on a highlighted row must.
  double contrast(const QRect& area) const {
    const QRgb base = background(area);
    QRgb farthest = base;
    forEach(area, [&](QRgb pixel) {
      if (std::abs(luminance(pixel) - luminance(base)) > std::abs(luminance(farthest) - luminance(base))) farthest = pixel;
    });
    return contrastBetween(base, farthest);
  }

  // The contrast ratio (1 to 21) between two colours.
  static double contrastBetween(QRgb one, QRgb other) {
    const double a = luminance(one), b = luminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
  }

  // Relative luminance, 0 (black) to 1 (white).
  static double luminance(QRgb pixel) {
    const auto linear = [](int channel) {
      const double c = channel / 255.0;
      return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(pixel)) + 0.7152 * linear(qGreen(pixel)) + 0.0722 * linear(qBlue(pixel));
  }

  // An orange of the system's kind: strong red, middling green, little blue.
  static bool isOrange(QRgb pixel) {
    return qRed(pixel) > 190 && qGreen(pixel) > 70 && qGreen(pixel) < 200 && qBlue(pixel) < 110 &&
           qRed(pixel) - qBlue(pixel) > 130;
  }

 private:
  static std::function<bool(QRgb)> isInk(QRgb background) {
    return [background](QRgb pixel) {
      return std::abs(qRed(pixel) - qRed(background)) + std::abs(qGreen(pixel) - qGreen(background)) +
                 std::abs(qBlue(pixel) - qBlue(background)) > 120;
    };
  }
  void forEach(const QRect& area, const std::function<void(QRgb)>& each) const {
    const QRect inside = area.intersected(image_.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
      for (int x = inside.left(); x <= inside.right(); ++x) each(image_.pixel(x, y));
    }
  }

  QImage image_;
  double windowHeight_;
};

}  // namespace pellora::testing

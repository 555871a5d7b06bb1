#pragma once
// One column of a table: its identifier, header title and width, kept between its limits.
#include <string>

namespace pellora::platform {

class TableColumn {
 public:
  explicit TableColumn(std::string identifier) : identifier_(std::move(identifier)), title_(identifier_) {}

  const std::string& identifier() const { return identifier_; }
  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }
  double width() const { return width_; }
  // Clamped to the minimum and maximum width.
  void setWidth(double width);
  double minWidth() const { return minWidth_; }
  void setMinWidth(double width);
  double maxWidth() const { return maxWidth_; }
  void setMaxWidth(double width);

 private:
  std::string identifier_;
  std::string title_;
  double width_ = 100;
  double minWidth_ = 10;
  double maxWidth_ = 1e6;
};

}  // namespace pellora::platform

#pragma once
// The toolkit's views that have control sizes of their own; each says what small and mini mean for it.
namespace pellora {

class BrickType {
 public:
  virtual ~BrickType() = default;
  virtual void small() = 0;
  virtual void mini() = 0;
};

}  // namespace pellora

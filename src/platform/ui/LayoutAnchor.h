/*
 * Wraps a non-owned item pointer and one attribute, typed by axis through the template parameter.
 * Every relation method takes an anchor of the same instantiation, so x, y and dimension anchors
 * cannot be related to one another. Each method forwards to makeAnchorConstraint, which is defined
 * alongside LayoutConstraint, so this header needs only forward declarations. The constant-only
 * and multiplier forms are limited to dimensions by requires clauses, so misuse fails at compile
 * time rather than at run time.
 */
#pragma once
// Anchors: one attribute of one layout item, from which constraints are made. The three kinds
// (horizontal, vertical, dimension) only combine with their own kind.
#include <memory>

#include "platform/ui/LayoutTypes.h"

namespace pellora::platform {

class LayoutConstraint;
class LayoutItem;
using LayoutConstraintPtr = std::shared_ptr<LayoutConstraint>;

// Used only as a template argument to tell the three anchor kinds apart; no value of it exists at
// run time.
enum class AnchorAxis { x, y, dimension };

// Makes an inactive constraint first.a1 (relation) multiplier × second.a2 + constant.
LayoutConstraintPtr makeAnchorConstraint(LayoutItem* first, LayoutAttribute firstAttribute, LayoutRelation relation,
                                         LayoutItem* second, LayoutAttribute secondAttribute, double multiplier,
                                         double constant);

template <AnchorAxis axis>
class LayoutAnchor {
 public:
  // The anchor copies the pointer and owns nothing. A null item or notAnAttribute is only
  // rejected, with fatal, when a constraint is made from it.
  LayoutAnchor(LayoutItem* item, LayoutAttribute attribute) : item_(item), attribute_(attribute) {}

  LayoutItem* item() const { return item_; }
  LayoutAttribute attribute() const { return attribute_; }

  // The multiplier is fixed at 1, so a.constraintEqualTo(b, 8) yields a == 1 × b + 8.
  LayoutConstraintPtr constraintEqualTo(const LayoutAnchor& other, double constant = 0) const {
    return make(LayoutRelation::equal, other, 1, constant);
  }
  LayoutConstraintPtr constraintGreaterThanOrEqualTo(const LayoutAnchor& other, double constant = 0) const {
    return make(LayoutRelation::greaterThanOrEqual, other, 1, constant);
  }
  LayoutConstraintPtr constraintLessThanOrEqualTo(const LayoutAnchor& other, double constant = 0) const {
    return make(LayoutRelation::lessThanOrEqual, other, 1, constant);
  }

  // Dimensions only: against a constant, or against another dimension with a multiplier.
  LayoutConstraintPtr constraintEqualToConstant(double constant) const
    requires(axis == AnchorAxis::dimension)
  {
    // The constant-only forms relate the dimension to a number, for example width >= 44.
    return makeConstant(LayoutRelation::equal, constant);
  }
  LayoutConstraintPtr constraintGreaterThanOrEqualToConstant(double constant) const
    requires(axis == AnchorAxis::dimension)
  {
    return makeConstant(LayoutRelation::greaterThanOrEqual, constant);
  }
  LayoutConstraintPtr constraintLessThanOrEqualToConstant(double constant) const
    requires(axis == AnchorAxis::dimension)
  {
    return makeConstant(LayoutRelation::lessThanOrEqual, constant);
  }
  // For example, w.constraintEqualTo(h, 0.5, 10) yields w == 0.5 × h + 10.
  LayoutConstraintPtr constraintEqualTo(const LayoutAnchor& other, double multiplier, double constant) const
    requires(axis == AnchorAxis::dimension)
  {
    return make(LayoutRelation::equal, other, multiplier, constant);
  }
  // No less-than-or-equal form takes a multiplier.
  LayoutConstraintPtr constraintGreaterThanOrEqualTo(const LayoutAnchor& other, double multiplier, double constant) const
    requires(axis == AnchorAxis::dimension)
  {
    return make(LayoutRelation::greaterThanOrEqual, other, multiplier, constant);
  }

 private:
  LayoutConstraintPtr make(LayoutRelation relation, const LayoutAnchor& other, double multiplier,
                           double constant) const {
    // Both sides pass through unchanged; the constraint comes back inactive until setActive(true).
    return makeAnchorConstraint(item_, attribute_, relation, other.item_, other.attribute_, multiplier, constant);
  }
  LayoutConstraintPtr makeConstant(LayoutRelation relation, double constant) const {
    // The null second item and notAnAttribute go together, as LayoutConstraint::make requires both
    // or neither. The result reads first.attribute (relation) constant.
    return makeAnchorConstraint(item_, attribute_, relation, nullptr, LayoutAttribute::notAnAttribute, 1, constant);
  }

  // Not owned: it must outlive any constraint made from it, or the constraint is told through
  // itemWillGoAway.
  LayoutItem* item_;
  LayoutAttribute attribute_;
};

using XAxisAnchor = LayoutAnchor<AnchorAxis::x>;
using YAxisAnchor = LayoutAnchor<AnchorAxis::y>;
using DimensionAnchor = LayoutAnchor<AnchorAxis::dimension>;

}  // namespace pellora::platform

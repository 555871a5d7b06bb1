// The parameter half of the main content: a scrolling column of fragments (item navigation, the
// preview of the selected images, the GPS editor and the four IPTC location editors) above the
// fixed pinned-location panel, and the listeners that keep the column's texts in step.
#include "app/MainContentViewController.h"
#include "app/ParameterScrollView.h"
#include "views/map/PinnedLocationPanel.h"
#include "app/SidebarListeners.h"
#include "location/DataModel.h"
#include "views/editors/GPSCoordinateComponent.h"
#include "views/editors/IPTCLocationComponent.h"
#include "location/StepperModeConfigurator.h"
#include "platform/core/MainQueue.h"
#include "platform/ui/SymbolImages.h"
#include "platform/ui/VisualEffectView.h"
#include "toolkit/bricks/BuildDirectiveBuilder.h"
#include "toolkit/bricks/BuildDirectivesCore.h"
#include "toolkit/bricks/CoreDirectives.h"
#include "toolkit/bricks/FlippedClipView.h"
#include "toolkit/bricks/FragmentStackView.h"
#include "toolkit/bricks/GroundTextColors.h"
#include "toolkit/bricks/LabelDirectives.h"
#include "toolkit/bricks/LayoutRecipes.h"
#include "toolkit/bricks/LayoutTagManager.h"
#include "toolkit/bricks/PelloraKit.h"
#include "toolkit/bricks/PopupButtonWithEnum.h"
#include "toolkit/bricks/PushButtonDirective.h"
#include "toolkit/bricks/RelationshipLayoutDirective.h"
#include "toolkit/bricks/RelationshipWithContainer.h"
#include "toolkit/bricks/SingleLineLabel.h"
#include "views/imagepreview/ImagePreviewDirective.h"

namespace pellora {
namespace {
namespace D = BuildDirectivesNamespace;
using Dir = SmartLayoutDirectionsType;
using platform::LayoutConstraint;
using Paths = std::vector<std::string>;

// Every relationship made by inContainer and relate, and the step buttons' horizontal hugging, use
// this one priority. Those rules therefore outrank the column-fitting constraint at 500 and the
// preview's preferred height at 250.
constexpr platform::LayoutPriority fragmentPriority = 750;
// The scroll view starts this far below the parameter wall's top; the gap below it, above the
// pinned panel, is scrollViewBottomGap.
constexpr double scrollViewTop = 39;
constexpr double scrollViewBottomGap = 10;
constexpr double previewHeight = 200;
// The least the preview shrinks to where the column is too low to show it and every editor whole.
constexpr double previewLeastHeight = 60;
// Passed unchanged to the pinned-location panel as its label column edge and field width.
constexpr double pinnedLabelColumnEdge = 100;
constexpr double pinnedFieldWidth = 192;

// Wraps a layout tag in the recipe tag form that the relationship directives take.
std::shared_ptr<const LayoutRecipeNamespace::Tag> tagRef(const LayoutTagPtr& tag) {
  return LayoutRecipeNamespace::Tag::make(tag);
}
// tag.direction = container.direction + inset
LayoutDirectivePtr inContainer(const LayoutTagPtr& tag, Dir direction, double inset) {
  // Both sides use the same direction: inContainer(next, Dir::right, -8) puts next's right edge 8
  // points inside the container's right edge.
  return std::make_shared<RelationshipWithContainer>(tagRef(tag), inset, direction, direction, fragmentPriority);
}
// subject.subjectDirection = object.objectDirection + inset
LayoutDirectivePtr relate(const LayoutTagPtr& subject, Dir subjectDirection, const LayoutTagPtr& object,
                          Dir objectDirection, double inset) {
  // The inset is added to the object's edge: relate(popup, Dir::left, previous, Dir::right, 8)
  // puts the pop-up's left edge 8 points after the previous button's right edge.
  return std::make_shared<RelationshipLayoutDirective>(tagRef(subject), tagRef(object), inset, subjectDirection,
                                                       objectDirection, fragmentPriority);
}

// Makes both the scrolling column and the bottom panel's stack: vertical, left-aligned, 2 points
// between views and no edge insets, placed by constraints rather than autoresizing.
std::shared_ptr<FragmentStackView> makeStack() {
  auto stack = std::make_shared<FragmentStackView>();
  stack->setOrientation(platform::Orientation::vertical);
  stack->setAlignment(platform::LayoutAttribute::left);
  stack->setSpacing(2);
  stack->setEdgeInsets({0, 0, 0, 0});
  stack->inheritsFlipped = true;
  stack->setTranslatesAutoresizingMaskIntoConstraints(false);
  return stack;
}

std::shared_ptr<D::PushButton> stepButton(const char* symbol, const char* description, std::function<void()> action) {
  // Without the symbol (a platform that has none) the button says what it does.
  platform::ImagePtr image = platform::systemSymbolImage(symbol, description);
  auto button = image != nullptr ? D::PushButton::withImage(std::move(image))->imageOnly()
                                 : D::PushButton::withTitle(description);
  // The hugging at fragmentPriority makes the buttons resist widening with the same weight as the
  // fragment's own rules.
  return button->onClick(std::move(action))
      ->horizontalContentHuggingPriority(fragmentPriority);
}
}  // namespace

// Builds the whole column in a fixed order: the two stacks, then the document wall and scroll
// view, then the fragments top to bottom, then the pinned panel. The listeners come last because
// they take a pointer to that panel.
void MainContentViewController::buildParameterStackView() {
  parameterStackView = makeStack();
  bottomParameterStackView = makeStack();

  // The scroll view's document: the stack is pinned to all four of its edges, so the document is
  // exactly as tall as the fragments.
  auto documentWall = std::make_shared<Wall>();
  documentWall->inheritsFlipped = true;
  documentWall->setTranslatesAutoresizingMaskIntoConstraints(false);
  documentWall->addSubview(parameterStackView);
  LayoutConstraint::activate({
      parameterStackView->leftAnchor().constraintEqualTo(documentWall->leftAnchor()),
      parameterStackView->rightAnchor().constraintEqualTo(documentWall->rightAnchor()),
      parameterStackView->topAnchor().constraintEqualTo(documentWall->topAnchor()),
      parameterStackView->bottomAnchor().constraintEqualTo(documentWall->bottomAnchor()),
  });

  parameterScrollView = std::make_shared<ParameterScrollView>();
  parameterScrollView->setTranslatesAutoresizingMaskIntoConstraints(false);
  // The fragments start at the top, also while they are shorter than the column.
  parameterScrollView->setContentView(std::make_shared<FlippedClipView>());
  parameterScrollView->setDrawsBackground(false);
  parameterScrollView->setBackgroundColor(platform::Color::clear());
  parameterScrollView->setHasVerticalScroller(true);
  parameterScrollView->setHasHorizontalScroller(false);
  parameterScrollView->setScrollerControlSize(platform::ControlSize::mini);
  parameterScrollView->setAutohidesScrollers(true);
  parameterScrollView->setDocumentView(documentWall);
  // The scroller gets a gutter of its own beside the fragments while it shows; the window keeps
  // its least width, the overview giving the room.
  parameterScrollView->scrollerWidthChanged = [weak = weak_from_this()](double width) {
    const auto self = weak.lock();
    if (self == nullptr) return;
    // A 15-point scroller lowers the overview's least width by 15 and widens the parameter wall by
    // 15, so their sum stays the same. The weak capture returns early once the controller is gone.
    self->overviewLeastWidth->setConstant(overviewMinimumWidth - width);
    self->parameterWallWidth->setConstant(parameterWidth + width);
  };
  // The clip view fills the scroll view by constraints, so the fragments meet the column's width
  // from the start instead of an empty frame.
  platform::ClipView& clipView = *parameterScrollView->contentView();
  // Autoresizing is turned off so that only the constraints below size the clip view.
  clipView.setTranslatesAutoresizingMaskIntoConstraints(false);
  // The document is tied to the clip's left, right and top but not its bottom, so it can grow
  // taller than the clip and scroll.
  LayoutConstraint::activate({
      clipView.leftAnchor().constraintEqualTo(parameterScrollView->leftAnchor()),
      clipView.rightAnchor().constraintEqualTo(parameterScrollView->rightAnchor()),
      clipView.topAnchor().constraintEqualTo(parameterScrollView->topAnchor()),
      clipView.bottomAnchor().constraintEqualTo(parameterScrollView->bottomAnchor()),
      documentWall->leftAnchor().constraintEqualTo(clipView.leftAnchor()),
      documentWall->rightAnchor().constraintEqualTo(clipView.rightAnchor()),
      documentWall->topAnchor().constraintEqualTo(clipView.topAnchor()),
  });
  // The fragments fit the column's height as far as the preview gives way (down to its least).
  auto fitting = documentWall->heightAnchor().constraintLessThanOrEqualTo(clipView.heightAnchor());
  // At 500 this loses to the required preview bounds and to the fragments' own rules at 750, but
  // it beats the preview's preferred height at 250. Ignoring the stack's spacing, a 500-point clip
  // with 400 points of other fragments leaves the preview 100 points. With 460 points of fragments
  // the preview stops at 60, and the 520-point document scrolls.
  fitting->setPriority(500);
  fitting->setActive(true);
  // The column shows the window's own background, not a material behind the scroll view.
  platform::MainQueue::async([scrollView = std::weak_ptr<ParameterScrollView>(parameterScrollView)] {
    // The block runs later on the main queue and holds the scroll view weakly, so it does nothing
    // if the scroll view is gone by then.
    const auto shown = scrollView.lock();
    if (shown == nullptr) return;
    // Works on a copy of the subview list, since removeFromSuperview changes the scroll view's own
    // list during the loop; only direct subviews are checked.
    const auto subviews = shown->subviews();
    for (const auto& subview : subviews) {
      if (dynamic_cast<platform::VisualEffectView*>(subview.get()) != nullptr) subview->removeFromSuperview();
    }
  });

  // The scroll view fills the space between its top inset and the bottom stack: a 700-point wall
  // with a 200-point pinned panel leaves 700 - 39 - 10 - 200 = 451 points of scrolling column.
  parameterWall->addSubview(parameterScrollView);
  parameterWall->addSubview(bottomParameterStackView);
  LayoutConstraint::activate({
      parameterScrollView->leftAnchor().constraintEqualTo(parameterWall->leftAnchor()),
      parameterScrollView->rightAnchor().constraintEqualTo(parameterWall->rightAnchor()),
      parameterScrollView->topAnchor().constraintEqualTo(parameterWall->topAnchor(), scrollViewTop),
      parameterScrollView->bottomAnchor().constraintEqualTo(bottomParameterStackView->topAnchor(), -scrollViewBottomGap),
      bottomParameterStackView->leftAnchor().constraintEqualTo(parameterWall->leftAnchor()),
      bottomParameterStackView->rightAnchor().constraintEqualTo(parameterWall->rightAnchor()),
      bottomParameterStackView->bottomAnchor().constraintEqualTo(parameterWall->bottomAnchor()),
  });

  // The order of these appends is the column's top-to-bottom order; only the preview is activated
  // after it is in the stack.
  appendParameterFragment(*parameterStackView, buildItemNavigationFragment(), false);
  appendParameterFragment(*parameterStackView, buildPreviewFragment(), true);
  if (const auto& gps = services.gpsCoordinateComponent) {
    // The hook answers false without adding a pin once the controller is gone, and true after
    // handing the coordinate to the pin workflow.
    gps->addPinHook = [weak = weak_from_this()](platform::LocationCoordinate2D coordinate) {
      const auto self = weak.lock();
      if (self == nullptr) return false;
      self->addPinUsingCurrentFlagWorkflow(coordinate, true);
      return true;
    };
    appendParameterFragment(*parameterStackView, pellora::build({gps->buildStaticFragment()}), false);
  }
  // Sublocation, city, region and country follow the GPS editor in this order; any of them that
  // the services leave null is skipped.
  for (const auto& editor : {services.sublocationComponent, services.cityComponent, services.regionComponent,
                             services.countryComponent}) {
    if (editor != nullptr) appendParameterFragment(*parameterStackView, pellora::build({editor->buildStaticFragment()}), false);
  }

  // The panel gets the shared data model and a weakly held route back to centring the map, so it
  // never keeps the controller alive.
  pinnedLocationPanel = std::make_shared<PinnedLocationPanel>(
      services.dataModel,
      [weak = weak_from_this()](bool switchToMapIfNeeded) {
        if (const auto self = weak.lock()) self->centerMapOnCurrentPin(switchToMapIfNeeded);
      },
      pinnedLabelColumnEdge, pinnedFieldWidth);
  pinnedGpsLocationFragment = pinnedLocationPanel->fragment;
  // The panel sits in the bottom stack, outside the scroll view, so it stays in place while the
  // column above scrolls.
  appendParameterFragment(*bottomParameterStackView, pellora::build({D::EmbeddedControl::make(pinnedGpsLocationFragment)}),
                          false);
  // The panel's ground spans the column, also beside the upper fragments' scroller gutter.
  pinnedGpsLocationFragment->widthAnchor().constraintEqualTo(parameterWall->widthAnchor())->setActive(true);

  // Must follow the panel's creation, because the listeners are given a raw pointer to the panel.
  setupSidebarListeners();
}

// Activation makes the fragment's own constraints and binds it; the preview binds once in place.
void MainContentViewController::appendParameterFragment(FragmentStackView& stack,
                                                        const std::shared_ptr<Assembly>& assembly,
                                                        bool activateAfterAppending) {
  if (!activateAfterAppending) assembly->activate();
  for (const auto& view : assembly->views) {
    stack.addArrangedSubview(view);
    // FragmentWalls are installed only after addArrangedSubview, so they are already in the stack
    // they are given.
    if (auto* fragment = dynamic_cast<FragmentWall*>(view.get())) fragment->install(stack);
  }
  if (activateAfterAppending) assembly->activate();
  // An assembly still in its prepare phase after activation is finalized here; parameterAssemblies
  // then keeps it alive as long as the controller.
  if (assembly->currentPhase() == CodeExecutionPhase::prepare) assembly->finalize();
  parameterAssemblies.push_back(assembly);
}

// The previous and next buttons around the stepper-mode pop-up, the stepper label and a divider.
std::shared_ptr<Assembly> MainContentViewController::buildItemNavigationFragment() {
  const auto container = LayoutTag::make("container");
  const auto previous = LayoutTag::make("button1");
  const auto popup = LayoutTag::make("popupButton");
  const auto next = LayoutTag::make("button2");
  const auto label = LayoutTag::make("label");
  const auto divider = LayoutTag::make("divider");
  const std::weak_ptr<MainContentViewController> weak = weak_from_this();
  // Makes one click action per direction: false selects backwards, true forwards, and neither does
  // anything once the controller is gone.
  const auto step = [weak](bool forwards) {
    return [weak, forwards] {
      if (const auto self = weak.lock()) self->selectItem(forwards);
    };
  };
  // The build blocks capture the model by reference, so they rely on it outliving the fragment.
  DataModel& data = model();
  const auto fragment =
      D::FragmentWall::make([=, &data] {
        // The column holds the button row, the stepper label 4 points below it and the divider 8
        // points below the label. Each sits 8 points in from both sides, and the divider closes
        // the fragment at its bottom.
        return BuildDirectiveBuilder::buildBlock(
            D::Wall::make([=, &data] {
              // In the row the pop-up sits 8 points from each button and the buttons 8 points from
              // the row's sides. The previous button sets the row's height, and the other two
              // centre on it vertically.
              return BuildDirectiveBuilder::buildBlock(
                  stepButton("chevron.backward", "previous item", step(false))->tag(previous),
                  D::PopupButtonWithEnum<StepperMode>::make(data.stepperMode, std::make_shared<StepperModeConfigurator>())
                      ->tag(popup),
                  stepButton("chevron.forward", "next item", step(true))->tag(next));
            })
                ->tag(container)
                ->layout({inContainer(previous, Dir::left, 8), relate(popup, Dir::left, previous, Dir::right, 8),
                          relate(next, Dir::left, popup, Dir::right, 8), inContainer(next, Dir::right, -8),
                          relate(popup, Dir::centerY, previous, Dir::centerY, 0),
                          relate(next, Dir::centerY, previous, Dir::centerY, 0), inContainer(previous, Dir::top, 0),
                          inContainer(previous, Dir::bottom, 0)}),
            D::DynamicSingleLineLabel::make(data.stepperLabel)
                ->style([](SingleLineLabel& shown) {
                  shown.textColor = GroundTextColors::label(PelloraKit::parameterWallColor());
                  shown.textAlignment = platform::TextAlignment::center;
                  shown.lineBreakMode = platform::LineBreakMode::byTruncatingMiddle;
                })
                ->tag(label),
            D::HorizontalDivider::make()->tag(divider));
      })
          ->width(parameterWidth)
          ->layout({inContainer(container, Dir::top, 0), inContainer(container, Dir::left, 8),
                    inContainer(container, Dir::right, -8), relate(label, Dir::top, container, Dir::bottom, 4),
                    inContainer(label, Dir::left, 8), inContainer(label, Dir::right, -8),
                    relate(divider, Dir::top, label, Dir::bottom, 8), inContainer(divider, Dir::left, 8),
                    inContainer(divider, Dir::right, -8), inContainer(divider, Dir::bottom, 0)});
  return pellora::build({fragment});
}

// The selected images' preview, shown only while there are paths to preview.
std::shared_ptr<Assembly> MainContentViewController::buildPreviewFragment() {
  const auto preview = LayoutTag::make("imagePreview");
  views::ImagePreviewConfiguration configuration;
  configuration.layoutPolicy = views::ImagePreviewLayoutPolicy::automaticSelectionCount;
  const auto paths = model().previewFilePaths;
  const auto fragment =
      D::DynamicFragmentWall<Paths>::showWhen(
          paths, [](const Paths& shown) { return !shown.empty(); },
          [=] {
            return BuildDirectiveBuilder::buildBlock(
                D::ImagePreview::make(configuration, AnyReadWriteVariable<Paths>(paths))->tag(preview));
          })
          ->width(parameterWidth)
          ->layout({inContainer(preview, Dir::top, 0), inContainer(preview, Dir::bottom, 0),
                    inContainer(preview, Dir::left, 0), inContainer(preview, Dir::right, 0)});
  auto assembly = pellora::build({fragment});
  // The height rules and the lookup of the preview view apply only when the assembly has a view.
  if (!assembly->views.empty()) {
    // 200 high where the column has room for it and every editor below it, else what is left.
    platform::View& wall = *assembly->views.front();
    auto preferred = wall.heightAnchor().constraintEqualToConstant(previewHeight);
    // At 250 the preferred height gives way first to the column-fitting constraint, while the two
    // required bounds keep it between 60 and 200.
    preferred->setPriority(250);
    LayoutConstraint::activate({wall.heightAnchor().constraintLessThanOrEqualToConstant(previewHeight),
                                wall.heightAnchor().constraintGreaterThanOrEqualToConstant(previewLeastHeight),
                                preferred});
    // The preview view is found by its tag inside the wall and kept in imagePreviewView; if none
    // is found, imagePreviewView is left as it was.
    platform::View* found = LayoutTagManager::shared().firstViewWithTag(*assembly->views.front(), preview);
    if (auto* view = dynamic_cast<views::ImagePreviewView*>(found)) {
      imagePreviewView = std::static_pointer_cast<views::ImagePreviewView>(view->shared_from_this());
      imagePreviewView->layer()->backgroundColor = platform::Color::clear();
    }
  }
  return assembly;
}

// Collects one listener set-up per present editor, the four IPTC editors first and the GPS editor
// last. Adds the pinned panel and a weak route to map centring, then hands them with the data
// model to SidebarListeners, which the controller keeps.
void MainContentViewController::setupSidebarListeners() {
  SidebarListeners::Links links;
  for (const auto& editor : {services.sublocationComponent, services.cityComponent, services.regionComponent,
                             services.countryComponent}) {
    if (editor != nullptr) links.editors.push_back([editor] { editor->configureListeners(); });
  }
  if (const auto gps = services.gpsCoordinateComponent) links.editors.push_back([gps] { gps->configureListeners(); });
  links.pinnedDisplay = pinnedLocationPanel.get();
  links.centerMapOnCurrentPin = [weak = weak_from_this()](bool switchToMapIfNeeded) {
    if (const auto self = weak.lock()) self->centerMapOnCurrentPin(switchToMapIfNeeded);
  };
  sidebarListeners = std::make_shared<SidebarListeners>(services.dataModel, std::move(links));
  sidebarListeners->setupSidebarListeners();
}

}  // namespace pellora

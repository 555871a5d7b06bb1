/*
 * Builds views from directives depth first, through a Pipeline that gathers code blocks, bindings
 * by view and bindings by first tag, then hands them all to a new Assembly. Each directive goes to
 * container or leaf building. A container is placed and registered before its children are asked
 * for, and its children fall through to its parent when it built no view. Placement treats scroll
 * and clip view parents specially, pinning them with constraints. Registration applies decorators
 * only after the view sits in its parent.
 */
#include "toolkit/bricks/BuildDirectivesCore.h"

#include "platform/core/Log.h"
#include "platform/ui/ClipView.h"
#include "platform/ui/ScrollView.h"
#include "toolkit/bricks/LayoutConstraintMakerWithRelation.h"
#include "toolkit/bricks/LayoutTagManager.h"

namespace pellora {

using platform::LayoutAttribute;
using platform::View;

namespace {
constexpr const char* source = "BuildDirectivesCore";

void log(const std::string& line) { platform::debugLog(line); }

// State shared by the whole recursion of one build call; its collections are moved into the
// assembly at the end.
struct Pipeline {
  std::vector<CodeBlock> codeBlocks;
  BindingsByTag bindingsByALayoutTag;
  BindingsByView bindingsByView;

  std::shared_ptr<View> buildNode(BuildDirective& directive, View* parent);

 private:
  std::shared_ptr<View> buildContainer(ContainerCreatingBuildDirective& directive, View* parent);
  std::shared_ptr<View> buildLeaf(LeafCreatingBuildDirective& directive, View* parent);
  void placeContainer(const std::shared_ptr<View>& view, View& parent);
  void registerView(BuildDirective& directive, const std::shared_ptr<View>& view, const BindingPtr& binding,
                    bool logged);
};

// A clip view in a scroll view: the scroll view shows it, edge to edge.
void installClipView(platform::ScrollView& scrollView, const std::shared_ptr<View>& view) {
  auto clipView = std::dynamic_pointer_cast<platform::ClipView>(view);
  if (clipView == nullptr) platform::fatal("ScrollView Directive needs to have ClipView Directive as first child", source);
  // Frame-derived constraints are turned off for both views so that only the edge pins below
  // position the clip view.
  scrollView.setTranslatesAutoresizingMaskIntoConstraints(false);
  scrollView.setBorderType(platform::BorderType::noBorder);
  scrollView.setBackgroundColor(platform::Color::clear());
  scrollView.setDrawsBackground(false);
  scrollView.setHasVerticalScroller(true);
  scrollView.setAutohidesScrollers(true);
  clipView->setTranslatesAutoresizingMaskIntoConstraints(false);
  scrollView.setContentView(clipView);
  LayoutConstraintMaker maker(*clipView);
  LayoutConstraintMakerWithRelation(maker, scrollView)
      .pin(LayoutAttribute::left, LayoutAttribute::left, 0)
      .pin(LayoutAttribute::right, LayoutAttribute::right, 0)
      .pin(LayoutAttribute::top, LayoutAttribute::top, 0)
      .pin(LayoutAttribute::bottom, LayoutAttribute::bottom, 0);
  // The clip view's pins to the scroll view are held by the scroll view, their common ancestor.
  scrollView.addConstraints(maker.constraints());
}

// A document in a clip view: as wide as the clip view, from its top, as tall as it likes.
void installDocumentView(platform::ClipView& clipView, const std::shared_ptr<View>& view) {
  // Works only because the clip view was installed in its scroll view before its own children were
  // built.
  auto* scrollView = dynamic_cast<platform::ScrollView*>(clipView.superview());
  if (scrollView == nullptr) platform::fatal("clip view is not inside of scroll view! ", source);
  scrollView->setDocumentView(view);
  LayoutConstraintMaker maker(*view);
  LayoutConstraintMakerWithRelation(maker, clipView)
      .pin(LayoutAttribute::left, LayoutAttribute::left, 0)
      .pin(LayoutAttribute::right, LayoutAttribute::right, 0)
      .pin(LayoutAttribute::top, LayoutAttribute::top, 0);
  clipView.addConstraints(maker.constraints());
  scrollView->setNeedsLayout(true);
}
}  // namespace

std::shared_ptr<View> Pipeline::buildNode(BuildDirective& directive, View* parent) {
  log("[BuildDirective] buildNode " + directive.description());
  if (auto* container = dynamic_cast<ContainerCreatingBuildDirective*>(&directive)) return buildContainer(*container, parent);
  if (auto* leaf = dynamic_cast<LeafCreatingBuildDirective*>(&directive)) return buildLeaf(*leaf, parent);
  platform::fatal("cannot build view because directive is neither leaf nor container creating", source);
}

std::shared_ptr<View> Pipeline::buildContainer(ContainerCreatingBuildDirective& directive, View* parent) {
  log("trying to build container");
  const BuiltView built = directive.buildContainer();
  log("built container: " + (built.view != nullptr ? built.view->itemDescription() : std::string("nil")) +
      " - if nil, a condition was not met");
  // With no view, nothing is placed or registered, so this container's tags and decorators are
  // dropped.
  if (built.view != nullptr) {
    if (parent != nullptr) placeContainer(built.view, *parent);
    registerView(directive, built.view, built.binding, true);
  }
  log("new build drirectives for " + directive.description());
  // The children are made only now, after placement, so a clip view child already finds its scroll
  // view; an empty closure means no children.
  const BuildDirectiveList children = directive.buildDirectives ? directive.buildDirectives() : BuildDirectiveList();
  log("child directives");
  for (const auto& child : children) {
    // For example, a container that built nothing under a parent P sends its children to P; at top
    // level there is no parent, so any child is fatal.
    View* childParent = built.view != nullptr ? built.view.get() : parent;
    if (childParent == nullptr) platform::fatal("[BuildDirective].buildNode child views have no parent!", source);
    buildNode(*child, childParent);
  }
  log("buildnode [end]");
  return built.view;
}

std::shared_ptr<View> Pipeline::buildLeaf(LeafCreatingBuildDirective& directive, View* parent) {
  log("trying to build leaf " + directive.description());
  const BuiltView built = directive.buildLeaf();
  log("leaf built");
  if (built.view == nullptr) platform::fatal("leaf directive built no view: " + directive.description(), source);
  // Top-level leaves stay unparented for the caller to place.
  if (parent != nullptr) parent->addSubview(built.view);
  registerView(directive, built.view, built.binding, false);
  return built.view;
}

void Pipeline::placeContainer(const std::shared_ptr<View>& view, View& parent) {
  if (auto* scrollView = dynamic_cast<platform::ScrollView*>(&parent)) {
    installClipView(*scrollView, view);
  } else if (auto* clipView = dynamic_cast<platform::ClipView*>(&parent)) {
    installDocumentView(*clipView, view);
  } else {
    parent.addSubview(view);
  }
}

void Pipeline::registerView(BuildDirective& directive, const std::shared_ptr<View>& view, const BindingPtr& binding,
                            bool logged) {
  if (logged) log("bindings by view");
  // The binding is recorded first so that each decorator below finds it through bindingsByView.
  bindingsByView.set(view, binding);
  LayoutTagManager& tagManager = LayoutTagManager::shared();
  for (const auto& tag : directive.tags) {
    tagManager.addLayoutTag(*view, tag);
    // Each tag overwrites the identifier, so with tags a then b it ends as b.
    view->setIdentifier(tag->description());
  }
  for (const auto& decorator : directive.decorators) {
    // No assembly exists yet, hence null; decorators run in the order they were appended.
    decorator->apply(view, bindingsByView.find(*view), nullptr, CodeExecutionPhase::buildAndLayout, codeBlocks);
  }
  if (logged) log("tags and decorators applied");
  // Only the manager's first tag for the view keys a binding; a view without a binding erases any
  // earlier binding under that tag.
  const auto tags = tagManager.layoutTags(*view);
  if (tags && !tags->empty()) {
    if (binding != nullptr) {
      bindingsByALayoutTag[tags->front()] = binding;
    } else {
      bindingsByALayoutTag.erase(tags->front());
    }
  }
}

std::shared_ptr<Assembly> build(const BuildDirectiveList& directives) {
  log("[BuildDirective] build [start]");
  Pipeline pipeline;
  std::vector<std::shared_ptr<View>> views;
  for (const auto& directive : directives) {
    // Top-level containers that built nothing are left out of the assembly's views.
    if (auto view = pipeline.buildNode(*directive, nullptr)) views.push_back(std::move(view));
  }
  log("[BuildDirective] build [end]");
  // The assembly starts with no unbindables.
  return std::make_shared<Assembly>(std::move(views), std::move(pipeline.bindingsByALayoutTag),
                                    std::move(pipeline.bindingsByView), std::vector<std::shared_ptr<Unbindable>>(),
                                    std::move(pipeline.codeBlocks));
}

}  // namespace pellora

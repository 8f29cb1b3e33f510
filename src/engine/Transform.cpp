/*
 * Keeps each object's local pose and works out world values by walking up the parent links. World
 * setters convert their value into the parent's space and hand it to the local setters, which
 * refuse values that are not finite. Points go up the chain by scale, rotation, then position, and
 * come down by the reverse steps. SetParent keeps both sides of the tree in step: a node's parent_
 * and its place in that parent's children_.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {
namespace {

bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool IsFinite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Divides by a scale, reading a zero scale as "no size": the point collapses to 0.
Vector3 DivideByScale(Vector3 v, Vector3 scale) {
    auto divide = [](float value, float by) { return by == 0 ? 0.0f : value / by; };
    return {divide(v.x, scale.x), divide(v.y, scale.y), divide(v.z, scale.z)};
}

// A value that is not a number would spread through every child and collider; it is
// refused with one log line and the transform keeps its pose.
template <class Value>
bool Accept(const Transform& transform, const Value& value, const char* what) {
    if (IsFinite(value)) {
        return true;
    }
    Log::Warning(transform.gameObject()->Path(), ": ", what, " that is not a number ignored");
    return false;
}

}  // namespace

void Transform::SetLocalPosition(Vector3 position) {
    if (Accept(*this, position, "position")) {
        localPosition_ = position;
    }
}

void Transform::SetLocalRotation(Quaternion rotation) {
    if (Accept(*this, rotation, "rotation")) {
        // Rotate stores products of rotations, so normalising on each write keeps rounding errors
        // from building up.
        localRotation_ = rotation.normalized();
    }
}

void Transform::SetLocalScale(Vector3 scale) {
    if (Accept(*this, scale, "scale")) {
        localScale_ = scale;
    }
}

void Transform::SetLocalEulerAngles(Vector3 angles) {
    SetLocalRotation(Quaternion::Euler(angles));
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 position) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion rotation) {
    // Solves parent * local = rotation for local, so that rotation() then gives back the value
    // asked for.
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * rotation : rotation);
}

void Transform::SetEulerAngles(Vector3 angles) {
    SetRotation(Quaternion::Euler(angles));
}

Vector3 Transform::lossyScale() const {
    // A product per axis that leaves rotations out, so it is only approximate when a rotated child
    // sits under an unevenly scaled parent.
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::TransformPoint(Vector3 point) const {
    // With scale 2, no rotation and position (5, 0, 0), the point (1, 0, 0) becomes (2, 0, 0) and
    // then (7, 0, 0).
    const Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, point);
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

// Undoes the outermost parent first, then each level down to this one. The example in
// TransformPoint runs backwards: (7 - 5) / 2 = 1. An axis with zero scale cannot be undone and
// gives 0.
Vector3 Transform::InverseTransformPoint(Vector3 point) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(point) : point;
    return DivideByScale(Quaternion::Inverse(localRotation_) * (inParent - localPosition_),
                         localScale_);
}

// Applies rotation only, so scale does not change the length; TransformVector applies scale as
// well, and neither adds position.
Vector3 Transform::TransformDirection(Vector3 direction) const {
    return rotation() * direction;
}

Vector3 Transform::InverseTransformDirection(Vector3 direction) const {
    return Quaternion::Inverse(rotation()) * direction;
}

Vector3 Transform::TransformVector(Vector3 vector) const {
    const Vector3 inParent = localRotation_ * Vector3::Scale(localScale_, vector);
    return parent_ ? parent_->TransformVector(inParent) : inParent;
}

void Transform::Translate(Vector3 offset, Space relativeTo) {
    // A Self offset is turned but not scaled, so its length is in world units even under a scaled
    // parent.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(Vector3 eulerAngles, Space relativeTo) {
    const Quaternion turn = Quaternion::Euler(eulerAngles);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; multiplying on the left, as
        // in the World case, turns about the world's axes.
        SetLocalRotation(localRotation_ * turn);
    } else {
        SetRotation(turn * rotation());
    }
}

void Transform::Rotate(Vector3 axis, float angle, Space relativeTo) {
    const Quaternion turn = Quaternion::AngleAxis(angle, axis);
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * turn);
    } else {
        SetRotation(turn * rotation());
    }
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    const Vector3 direction = target - position();
    if (direction.magnitude() < 1e-6f) {
        return;  // looking at itself: keep the current facing
    }
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform& target, Vector3 worldUp) {
    LookAt(target.position(), worldUp);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) {
        return;
    }
    // Checked before any link changes: a cycle would make the walks up the parents, such as
    // root(), run forever. A null parent passes and makes this a root.
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        Log::Warning(gameObject()->Path(), ": cannot become a child of its own descendant");
        return;
    }
    // Read while the old parent is still linked, since these values depend on the whole chain
    // above.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    if (parent_) {
        std::erase(parent_->children_, this);
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
    }
    if (worldPositionStays) {
        // Runs after relinking, so the setters convert through the new parent. Without
        // worldPositionStays the local values stay and the world pose follows the new parent.
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // World scale 2 under a parent of scale 4 gives local scale 0.5; a zero parent axis gives
        // 0.
        localScale_ = parent_ ? DivideByScale(worldScale, parent_->lossyScale()) : worldScale;
    }
    // Called last, when the links and the pose are both final.
    gameObject()->RefreshHierarchyState();
}

Transform* Transform::root() const {
    const Transform* node = this;
    while (node->parent_) {
        node = node->parent_;
    }
    return const_cast<Transform*>(node);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Warning(gameObject()->Path(), ": no child ", index);
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

// Takes one name per pass: "Gun/Muzzle" looks for "Gun" among this node's children, then "Muzzle"
// among Gun's. The first child with a matching name is taken, with no return to a later sibling of
// the same name. An empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty() && node) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const auto child =
            std::find_if(node->children_.begin(), node->children_.end(),
                         [&](Transform* c) { return c->gameObject()->name == part; });
        node = child == node->children_.end() ? nullptr : *child;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(node == this ? nullptr : node);
}

// The walk starts at this node, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* node = this; node; node = node->parent_) {
        if (node == &ancestor) {
            return true;
        }
    }
    return false;
}

// The position in the parent's children_, where SetParent appends; a root gives 0.
int Transform::GetSiblingIndex() const {
    if (!parent_) {
        return 0;
    }
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

}  // namespace engine

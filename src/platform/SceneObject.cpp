/*
 * Keeps a scene object's activity flags, transform, place in the tree and component list
 * consistent, and reports tag, UI, activation and component changes to the owning scene. Transform
 * setters store local values and call MarkMoved; the cached world values wait for a read, which
 * reaches RebuildWorld and climbs through the parents as far as needed. World-space setters first
 * convert their argument through the current parent. SetParent joins the two halves: it re-links,
 * restores the world transform if asked, then refreshes activity.
 */
#include "platform/SceneObject.h"

#include <algorithm>

#include "platform/Component.h"
#include "platform/Scene.h"

namespace Platform {

const std::type_info& SceneObject::ClassOf(const Component& c) { return typeid(c); }

namespace {
// Only equality of stamps matters, so one counter for every scene is enough and never needs a reset.
uint64_t g_nextTransformStamp = 0;
}  // namespace

SceneObject::SceneObject(Scene& owner, std::string objectName)
    : scene(&owner), transformStamp(++g_nextTransformStamp), name(std::move(objectName)) {}

// Defaulted here, where Component is a complete type, because destroying the list deletes each
// component through its unique_ptr.
SceneObject::~SceneObject() = default;

void SceneObject::SetTag(std::string value) {
    if (value == tag) return;
    // The old tag is moved out first, so IndexTag runs with the new value already stored and the
    // old one as its argument.
    std::string old = std::move(tag);
    tag = std::move(value);
    scene->IndexTag(this, old);
}

void SceneObject::SetActive(bool value) {
    if (activeSelf == value) return;
    activeSelf = value;
    scene->NoteUiChange();
    RefreshActiveInHierarchy(parent ? parent->activeInHierarchy : true);
}

// A child's state depends only on this result and its own flag, so an unchanged result ends the
// walk: an object whose own flag is off stays off when its parent turns on, and its subtree is not
// visited.
void SceneObject::RefreshActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf;
    if (now == activeInHierarchy) return;
    activeInHierarchy = now;
    // Parents first on activation, so that children wake into an active parent; children first on
    // deactivation, the mirror order.
    if (now) scene->OnActivated(this);
    const ChildList snapshot = children;  // a hook may re-parent them
    for (SceneObject* child : snapshot) child->RefreshActiveInHierarchy(now);
    if (!now) scene->OnDeactivated(this);
}

Mat4 SceneObject::LocalMatrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), localPosition) * glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

void SceneObject::MarkMoved() {
    // The children's stamps need no change: theirs are read through this one (TransformStamp).
    transformStamp = ++g_nextTransformStamp;
    inverseValid = false;
    if (transformDirty) return;  // its descendants are dirty already
    transformDirty = true;
    MarkChildrenDirty();
}

void SceneObject::MarkChildrenDirty() {
    if (childrenDirty) return;
    for (SceneObject* child : children) {
        if (child->transformDirty) continue;  // and so are its descendants
        child->transformDirty = true;
        child->MarkChildrenDirty();
    }
    childrenDirty = true;
}

void SceneObject::RebuildWorld() const {
    // The same expressions, in the same order, as computing each value from the root every time:
    // a cached transform is bit for bit the one computed afresh.
    if (parent) {
        const WorldTransform& up = parent->World();
        // This object is about to be clean. If the flag stayed set, the parent's next move would
        // stop in MarkChildrenDirty and leave this object with its old world values.
        parent->childrenDirty = false;
        world.matrix = up.matrix * LocalMatrix();
        worldPosition = Vec3(up.matrix * Vec4(localPosition, 1.0f));
        world.rotation = glm::normalize(up.rotation * localRotation);
        world.lossyScale = up.lossyScale * localScale;
    } else {
        world.matrix = LocalMatrix();
        worldPosition = localPosition;
        world.rotation = localRotation;
        world.lossyScale = localScale;
    }
    transformDirty = false;
}

const Mat4& SceneObject::WorldToLocal() const {
    if (transformDirty || !inverseValid) {
        worldInverse = glm::inverse(World().matrix);
        inverseValid = true;
    }
    return worldInverse;
}

void SceneObject::SetLocalScale(const Vec3& value) {
    if (value != localScale) scene->NoteUiChange();
    localScale = value;
    MarkMoved();
}

void SceneObject::SetPosition(const Vec3& position) {
    localPosition = parent ? parent->InverseTransformPoint(position) : position;
    MarkMoved();
}

void SceneObject::SetRotation(const Quat& rotation) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    localRotation = parent ? glm::normalize(glm::inverse(parent->Rotation()) * rotation) : glm::normalize(rotation);
    MarkMoved();
}

Vec3 SceneObject::TransformPoint(const Vec3& local) const { return Vec3(World().matrix * Vec4(local, 1.0f)); }

Vec3 SceneObject::InverseTransformPoint(const Vec3& position) const {
    return Vec3(WorldToLocal() * Vec4(position, 1.0f));
}

bool SceneObject::IsDescendantOf(const SceneObject* other) const {
    for (const SceneObject* p = parent; p; p = p->parent)
        if (p == other) return true;
    return false;
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorld) {
    if (newParent == parent || newParent == this) return;
    if (newParent && (newParent->IsDescendantOf(this) || &newParent->GetScene() != scene)) return;
    // Read while the old parent is still linked, since MarkMoved below drops the cached values.
    const Vec3 worldPos = Position();
    const Quat worldRot = Rotation();
    const Vec3 worldScale = LossyScale();
    if (parent) std::erase(parent->children, this);
    parent = newParent;
    scene->NoteUiChange();
    if (parent) parent->children.push_back(this);
    MarkMoved();
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vec3 ps = parent ? parent->LossyScale() : Vec3(1.0f);
        // Divides out the new parent's scale per axis: world scale 6 under a parent of 2 stores 3.
        // An axis where the parent has 0 cannot be divided, so it stores the world scale itself.
        localScale = Vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                          ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
        MarkMoved();
    }
    // Done last, so that activation hooks find the object linked and placed.
    RefreshActiveInHierarchy(parent ? parent->activeInHierarchy : true);
}

// Takes the first child matching each name and does not go back to try a namesake. "arm/" finds
// the same child as "arm", while an empty path gives null, as does a missing name.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty() && current) {
        const auto slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const SceneObject* child : current->children)
            if (child->name == head) { next = child; break; }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(current == this ? nullptr : current);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->object = this;
    components.push_back(std::move(component));
    // Registered only once the object pointer is set and the list owns the component, since the
    // scene receives a bare pointer.
    scene->Register(raw);
}

}  // namespace Platform

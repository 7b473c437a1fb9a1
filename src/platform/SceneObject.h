#pragma once
// A scene object: name, tag, layer, active flags, transform and owned components. Objects are
// allocated from the block pool (BlockPool.h).
//
// World transforms are cached: every change of a local transform or of the parent marks the
// object and its descendants dirty (a dirty object's descendants are always dirty too, so the
// marking stops at the first one already dirty, and at an object whose children are all known
// to be dirty still), and the next world read rebuilds the object's chain from the nearest clean
// parent. Each change also stamps the changed object with the next value of one counter; an
// object's TransformStamp is the newest stamp on its chain, so that the physics world can tell a
// collider that moved since its last step from one that did not, while a move touches no child.
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/BlockPool.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace Platform {

class Component;
class Scene;

namespace Detail {
// Whether a component's class is a T, kept for each class after its first dynamic_cast: the
// answer for a class never changes, and comparing two classes costs far less than a
// dynamic_cast that fails. A table per T and thread, its slots chosen by the class's address.
struct ClassAnswers {
    static constexpr std::size_t SLOTS = 32;
    std::array<const std::type_info*, SLOTS> classes{};
    std::array<bool, SLOTS> isA{};
};
template <class T>
inline thread_local ClassAnswers classAnswers{};
}  // namespace Detail

/// dynamic_cast<T*>(component), with the answer kept per class (see Detail::ClassAnswers).
template <class T>
T* ComponentAs(Component* component);

class SceneObject final : public Lifetime, public BlockPool::Pooled {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    Scene& GetScene() const { return *scene; }

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& Tag() const { return tag; }
    /// Changes the tag and keeps the scene's tag index current.
    void SetTag(std::string value);
    bool CompareTag(std::string_view value) const { return tag == value; }
    int Layer() const { return layer; }
    void SetLayer(int value) { layer = value; }

    /// The object's own flag.
    bool ActiveSelf() const { return activeSelf; }
    /// True when the object and all its parents are active.
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    /// Sets the own flag; components of objects that change hierarchy state are enabled or disabled.
    void SetActive(bool value);
    /// True once Destroy is due for this object (or a parent); it still answers direct calls.
    bool IsDestroying() const { return IsDestructionDue(); }

    // --- transform (metres, unit quaternions) ---
    const Vec3& LocalPosition() const { return localPosition; }
    void SetLocalPosition(const Vec3& value) {
        localPosition = value;
        MarkMoved();
    }
    const Quat& LocalRotation() const { return localRotation; }
    void SetLocalRotation(const Quat& value) {
        localRotation = glm::normalize(value);
        MarkMoved();
    }
    const Vec3& LocalScale() const { return localScale; }
    /// Also scales a screen widget's rectangle (see UiLayout.h).
    void SetLocalScale(const Vec3& value);
    /// Local Euler angles in degrees.
    Vec3 LocalEulerAngles() const { return Math::ToEuler(localRotation); }
    void SetLocalEulerAngles(const Vec3& degrees) {
        localRotation = Math::FromEuler(degrees);
        MarkMoved();
    }

    Vec3 Position() const {
        if (transformDirty) RebuildWorld();
        return worldPosition;
    }
    void SetPosition(const Vec3& world);
    Quat Rotation() const { return World().rotation; }
    void SetRotation(const Quat& world);
    Vec3 EulerAngles() const { return Math::ToEuler(Rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(Math::FromEuler(degrees)); }
    /// World scale, ignoring rotation of the parents.
    Vec3 LossyScale() const { return World().lossyScale; }
    Vec3 Forward() const { return Rotation() * Math::FORWARD; }
    Vec3 Up() const { return Rotation() * Math::UP; }
    Vec3 Right() const { return Rotation() * Math::RIGHT; }
    /// Local-to-world matrix.
    Mat4 LocalToWorld() const { return World().matrix; }
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    /// Changes with every change of the world transform (own or a parent's): equal stamps at
    /// two moments mean the object did not move in between.
    uint64_t TransformStamp() const {
        uint64_t newest = transformStamp;
        for (const SceneObject* p = parent; p; p = p->parent) newest = std::max(newest, p->transformStamp);
        return newest;
    }

    // --- hierarchy ---
    SceneObject* Parent() const { return parent; }
    using ChildList = BlockPool::List<SceneObject*>;
    const ChildList& Children() const { return children; }
    /// Re-parents the object; with `keepWorld` the world position, rotation and scale stay.
    /// A null parent makes it a root. Parenting to itself or a descendant is ignored.
    void SetParent(SceneObject* newParent, bool keepWorld = true);
    /// The first child with this name, or a path of names separated by '/'.
    SceneObject* Find(std::string_view path) const;
    bool IsDescendantOf(const SceneObject* other) const;

    // --- components ---
    /// Adds a component; it is woken at once unless the scene is building a template.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (auto* t = ComponentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components)
            if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
        return out;
    }
    /// Makes room for this many components and children in all, so that adding them allocates
    /// nothing more (a template's build knows both counts).
    void Reserve(std::size_t componentCount, std::size_t childCount) {
        components.reserve(componentCount);
        children.reserve(childCount);
    }
    /// Depth-first search of this object and its descendants; inactive ones included.
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (const SceneObject* child : children)
            if (auto* t = child->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren() const {
        std::vector<T*> out;
        CollectInChildren(out);
        return out;
    }
    using ComponentList = BlockPool::List<std::unique_ptr<Component>>;
    const ComponentList& Components() const { return components; }

    /// The most derived class of `c` (here, where Component is only declared, typeid cannot ask).
    static const std::type_info& ClassOf(const Component& c);

private:
    friend class Scene;
    template <class T>
    void CollectInChildren(std::vector<T*>& out) const {
        for (const auto& c : components)
            if (c)
                if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
        for (const SceneObject* child : children) child->CollectInChildren(out);
    }
    void Attach(std::unique_ptr<Component> component);
    void RefreshActiveInHierarchy(bool parentActive);
    Mat4 LocalMatrix() const;
    /// The world transform but its position (worldPosition), rebuilt first when dirty.
    struct WorldTransform {
        Quat rotation = Math::Identity();
        Vec3 lossyScale{1.0f};
        Mat4 matrix{1.0f};
    };
    const WorldTransform& World() const {
        if (transformDirty) RebuildWorld();
        return world;
    }
    void RebuildWorld() const;
    /// The inverse of the world matrix, kept until the next move.
    const Mat4& WorldToLocal() const;
    /// The local transform or the parent changed: this object and its descendants are dirty.
    void MarkMoved();
    /// Marks the descendants dirty, unless they all are already.
    void MarkChildrenDirty();

    Scene* scene;
    // What every frame's walks over thousands of objects read and write (placing them, physics,
    // queries) comes first and together, so that such a walk reads few lines of each object.
    mutable bool transformDirty = true;
    mutable bool inverseValid = false;
    // Every child is dirty (so every descendant is): a move need not visit them. Cleared when a
    // child's world is rebuilt.
    mutable bool childrenDirty = true;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool pendingFree = false;
    int layer = 0;
    // The cached world position beside the flags: a search over the enemies' places reads one
    // line of each.
    mutable Vec3 worldPosition{0.0f};
    uint64_t transformStamp;  // of the last change of this object's own transform or parent
    SceneObject* parent = nullptr;
    Vec3 localPosition{0.0f};
    Quat localRotation = Math::Identity();
    Vec3 localScale{1.0f};
    // The rest of the cache of the world transform (see the top of this file).
    mutable WorldTransform world;
    ChildList children;
    std::string name;
    std::string tag = "Untagged";
    mutable Mat4 worldInverse{1.0f};
    std::size_t sceneSlot = 0;  // its place in the scene's list of objects
    ComponentList components;
};

}  // namespace Platform

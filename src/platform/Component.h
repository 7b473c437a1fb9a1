#pragma once
// Base of every behaviour attached to a scene object. Only components of active objects
// receive hooks. One frame calls, in order: Start (first frame), FixedUpdate (each physics
// step), Update, routines and repeating calls, tweens, LateUpdate; then destruction.
// Components are allocated from the block pool (BlockPool.h), whoever makes them.
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "platform/BlockPool.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace Platform {

class Collider;
struct Services;

class Component : public Lifetime, public BlockPool::Pooled {
public:
    Component() = default;
    ~Component() override = default;

    /// The object this component is attached to.
    SceneObject& Object() const { return *object; }
    Scene& GetScene() const { return object->GetScene(); }
    /// Shorthands for the owner's transform.
    Vec3 Position() const { return object->Position(); }

    bool Enabled() const { return enabled; }
    /// Enables or disables this component alone (OnEnable / OnDisable when that changes anything).
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const { return enabled && object->ActiveInHierarchy(); }
    bool HasStarted() const { return started; }

    // --- helpers for the game's components ---

    /// Seconds of game time the current frame advanced.
    float DeltaTime() const;
    /// Seconds of game time at the start of the current frame.
    double GameTime() const;
    /// Runs the routine's body up to its first wait; it ends with this component.
    void StartRoutine(Routine routine);
    /// Stops every routine this component started.
    void StopAllRoutines();
    /// Calls `fn` after `delay` seconds and then every `interval` seconds of game time.
    template <class C>
    void InvokeRepeating(void (C::*fn)(), float delay, float interval) {
        RepeatDelegate(Delegate<>::Bind(static_cast<C*>(this), fn), delay, interval);
    }
    /// Like InvokeRepeating with no delay, but when several components start such calls in the
    /// same frame, their first calls spread over `interval` (the first of them still at once).
    template <class C>
    void InvokeRepeatingSpread(void (C::*fn)(), float interval) {
        RepeatDelegate(Delegate<>::Bind(static_cast<C*>(this), fn), SpreadDelay(interval), interval);
    }
    /// Calls `fn` once after `delay` seconds of game time.
    template <class C>
    void Invoke(void (C::*fn)(), float delay) {
        RepeatDelegate(Delegate<>::Bind(static_cast<C*>(this), fn), delay, 0.0f);
    }
    /// Cancels the repeating calls of `fn`.
    template <class C>
    void CancelInvoke(void (C::*fn)()) {
        const auto d = Delegate<>::Bind(static_cast<C*>(this), fn);
        CancelDelegate(&d);
    }
    /// Cancels every repeating call of this component.
    void CancelInvoke() { CancelDelegate(nullptr); }
    template <class C>
    bool IsInvoking(void (C::*fn)()) const {
        const auto d = Delegate<>::Bind(static_cast<C*>(const_cast<Component*>(this)), fn);
        return IsInvokingDelegate(&d);
    }


protected:
    friend class Scene;
    friend class SceneObject;
    friend class Physics;

    /// A screen widget's placement or pointer setting changed: the scene's UiRevision moves on.
    /// Nothing to tell before the component is attached.
    void NoteUiChange() const;
    /// A component whose LateUpdate has no work for now says so, and the scene stops calling it
    /// there; once it has work again it is called again in its place among the others.
    void SetLateUpdateIdle(bool idle);

    // Hooks, called by the scene. The per-frame ones left to this base note that they have no
    // work, so the scene stops calling them (see Scene::RunHook).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() { idleHooks |= UPDATE_HOOK; }
    virtual void FixedUpdate() { idleHooks |= FIXED_UPDATE_HOOK; }
    virtual void LateUpdate() { idleHooks |= LATE_UPDATE_HOOK; }
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnDestroy() {}

private:
    void RepeatDelegate(Delegate<> fn, float delay, float interval);
    float SpreadDelay(float interval);
    void CancelDelegate(const Delegate<>* fn);
    bool IsInvokingDelegate(const Delegate<>* fn) const;

    // The per-frame hooks, as bits of idleHooks.
    static constexpr unsigned char FIXED_UPDATE_HOOK = 1, UPDATE_HOOK = 2, LATE_UPDATE_HOOK = 4;

    SceneObject* object = nullptr;
    std::uint64_t creation = 0;   // the scene's count of components when this one was added
    std::size_t sceneSlot = 0;    // its place in the scene's list of components
    unsigned char idleHooks = 0;  // per-frame hooks this component's class leaves to the base
    unsigned char listedHooks = 0;  // per-frame hook lists of the scene it is on
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;  // OnEnable was the last of OnEnable/OnDisable called
    bool startQueued = false;
    // It started a routine or a repeating call (the helpers above): the scene stops them when its
    // object goes inactive or it goes, and has nothing to look for in a component that never did.
    bool scheduled = false;
};

template <class T>
T* ComponentAs(Component* component) {
    if constexpr (std::is_base_of_v<Component, T>) {
        if (!component) return nullptr;
        const std::type_info* type = &typeid(*component);
        Detail::ClassAnswers& answers = Detail::classAnswers<std::remove_const_t<T>>;
        const std::size_t slot = (reinterpret_cast<std::uintptr_t>(type) / alignof(std::type_info)) % Detail::ClassAnswers::SLOTS;
        if (answers.classes[slot] == type) return answers.isA[slot] ? static_cast<T*>(component) : nullptr;
        T* typed = dynamic_cast<T*>(component);
        answers.classes[slot] = type;
        answers.isA[slot] = typed != nullptr;
        return typed;
    } else {
        return dynamic_cast<T*>(component);
    }
}

}  // namespace Platform

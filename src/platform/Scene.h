#pragma once
// The scene: owns every object, runs the frame, keeps the tag index, destroys objects at the
// end of the frame (or after a delay) with their children.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/Component.h"
#include "platform/PoolAllocator.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace Platform {

class Physics;
class NavigationWorld;
class TweenRunner;
class Scene;

/// A stored object tree that can be instantiated as often as wanted.
class ObjectTemplate {
public:
    virtual ~ObjectTemplate() = default;
    /// Builds a new tree under `parent` (null: a root) and returns its root. Components are not
    /// woken yet: the scene does that when the construction ends.
    virtual SceneObject* Build(Scene& scene, SceneObject* parent) const = 0;
    /// Name of the file or path the template came from, for messages.
    virtual const std::string& Source() const = 0;
};
using TemplateRef = std::shared_ptr<const ObjectTemplate>;

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// Creates an empty active object under `parent` (null: a root).
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    /// Builds a copy of `source` under `parent`; Awake runs at once, Start with the next frame.
    SceneObject* Instantiate(const ObjectTemplate& source, SceneObject* parent = nullptr);
    /// Builds a copy of `source` as a root at a world position and rotation.
    SceneObject* Instantiate(const ObjectTemplate& source, const Vec3& position, const Quat& rotation,
                             SceneObject* parent = nullptr);
    /// Destroys `object` and its children at the end of the frame, or after `delay` seconds of
    /// game time. Until then it still answers direct calls and physics, but hears no event once due.
    void Destroy(SceneObject* object, float delay = 0.0f);

    /// Runs one frame of `dt` real seconds times the time scale (cut to Time::MAX_DELTA_TIME).
    void Tick(float dt);
    /// The parts of a frame, in the order Tick runs them (the fixed steps' hooks and physics take
    /// turns, once per step).
    enum class FramePhase : unsigned char {
        Starts, FixedHooks, Physics, Update, Navigation, Routines, Tweens, LateUpdate, Destroy, End
    };
    static constexpr int FRAME_PHASES = static_cast<int>(FramePhase::End);
    /// Has `probe(context, phase)` called as each phase of Tick starts and as the frame ends
    /// (FramePhase::End), for a benchmark that breaks its frames down; null: none (the game).
    using FrameProbe = void (*)(void* context, FramePhase phase);
    void SetFrameProbe(FrameProbe probe, void* context) {
        frameProbe = probe;
        frameProbeContext = context;
    }
    /// Seconds of game time per real second: 1 normally, 0 holds game time still (the pause), so
    /// physics, routines, tweens and delayed destruction wait while hooks still run. Negative or
    /// infinite or NaN values are ignored.
    float TimeScale() const { return timeScale; }
    void SetTimeScale(float value);

    const Time& GetTime() const { return time; }
    /// Frames per second the front end should aim for.
    void SetTargetFrameRate(int fps) { time.targetFrameRate = fps; }

    RoutineScheduler& Routines() { return *routines; }
    TweenRunner& Tweens() { return *tweens; }
    /// The scene's pool of small blocks (tween states, trigger pair lists).
    const ScenePool& Pool() const { return pool; }
    Physics& GetPhysics() { return *physics; }
    NavigationWorld& Navigation() { return *navigation; }

    /// Active objects with `tag`, in the order they got it.
    std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
    /// Calls `visit(SceneObject&)` on the active objects with `tag`, in the order they got it,
    /// listing none: a search each frame allocates nothing. `visit` must not tag or untag objects.
    template <class F>
    void ForEachObjectWithTag(std::string_view tag, F&& visit) const {
        const auto it = tagIndex.find(tag);
        if (it == tagIndex.end()) return;
        for (SceneObject* o : it->second)
            if (o->ActiveInHierarchy() && !o->pendingFree) visit(*o);
    }
    /// The first active object with `tag`, or null.
    SceneObject* FindWithTag(std::string_view tag) const;
    /// Active and enabled components of type T, in creation order. Each type asked for keeps an
    /// index of the scene's components of that type, filled on its first ask and kept as
    /// components come and go, so a query visits only its own kind.
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (const TypeIndex::Member& m : IndexOf<T>().members)
            if (m.component && m.component->IsActiveAndEnabled() && !m.component->Object().pendingFree)
                out.push_back(static_cast<T*>(m.typed));
        return out;
    }
    template <class T>
    T* FindObjectOfType() const {
        for (const TypeIndex::Member& m : IndexOf<T>().members)
            if (m.component && m.component->IsActiveAndEnabled() && !m.component->Object().pendingFree)
                return static_cast<T*>(m.typed);
        return nullptr;
    }
    /// Every component of type T, active or not, that is not being freed, in creation order.
    template <class T>
    std::vector<T*> ComponentsOfType() const {
        std::vector<T*> out;
        for (const TypeIndex::Member& m : IndexOf<T>().members)
            if (m.component && !m.component->Object().pendingFree) out.push_back(static_cast<T*>(m.typed));
        return out;
    }
    /// A root object by name, or a path of names from a root ("Level/Zone 1").
    SceneObject* Find(std::string_view path) const;
    /// Root objects in creation order.
    std::vector<SceneObject*> Roots() const;
    std::size_t ObjectCount() const { return objects.size() - objectHoles; }

    /// Moves on with every change that can alter where a screen widget lies, whether it is listed
    /// or what a press on it reaches: objects and components added or destroyed, components
    /// enabled, objects activated, re-parented or scaled, and the widgets' own placement and pointer
    /// settings. What is worked out from the screen widgets at one value holds while it stays; the
    /// values are unique in the process, so one scene's value never matches another's.
    std::uint64_t UiRevision() const { return uiRevision; }
    void NoteUiChange();
    /// The UiRevision and screen size (pixels) that the widgets' stored rectangles were last laid
    /// out for as a whole scene (UiLayout keeps it; a revision of 0 is none).
    struct UiLayoutMark {
        std::uint64_t revision = 0;
        Vec2 screen{0.0f};
    };
    UiLayoutMark& LastUiLayout() { return lastUiLayout; }

    /// While a construction is open, added components wait; closing the outermost one wakes
    /// them (Awake, OnEnable) in the order they were added. Templates build inside one.
    class Construction {
    public:
        explicit Construction(Scene& s) : scene(s) { ++scene.constructing; }
        ~Construction() { scene.EndConstruction(); }
        Construction(const Construction&) = delete;

    private:
        Scene& scene;
    };

private:
    friend class SceneObject;
    friend class Component;

    // The components of one type (a class or an interface) in creation order, with each one's
    // pointer as that type. A destroyed component leaves a hole (a null component, its creation
    // kept so the list stays searchable), and the holes go once they are half the list.
    struct TypeIndex {
        struct Member {
            Component* component;
            void* typed;
            std::uint64_t creation;
        };
        void* (*cast)(Component*) = nullptr;  // null when the component is not of the type
        std::vector<Member> members;
        std::size_t holes = 0;
    };
    // Each queried type's slot in typeIndexes, numbered on first use, the same in every scene.
    static std::size_t NextTypeSlot();
    template <class T>
    static std::size_t TypeSlot() {
        static const std::size_t slot = NextTypeSlot();
        return slot;
    }
    template <class T>
    const TypeIndex& IndexOf() const {
        const std::size_t slot = TypeSlot<T>();
        if (slot >= typeIndexes.size()) typeIndexes.resize(slot + 1);
        TypeIndex& index = typeIndexes[slot];
        if (!index.cast) {
            index.cast = [](Component* c) -> void* { return ComponentAs<T>(c); };
            classIndexes.clear();  // each class's list of indexes is worked out anew, this one included
            lastClasses.fill({});
            for (Component* c : components)
                if (c)
                    if (void* typed = index.cast(c)) index.members.push_back({c, typed, c->creation});
        }
        return index;
    }

    // One list per per-frame hook, of the components that may have work in it: started, enabled
    // on an active object, and not found to leave the hook to the base. A component joins when it
    // starts or is enabled again and leaves when the frame finds it otherwise, so a frame visits
    // the components with work, in creation order, and no others. Each member's creation is kept
    // beside it, so that a search or a destroyed component's removal reads the list alone.
    struct HookMember {
        std::uint64_t creation;
        Component* component;  // null: destroyed; the hook's next run drops it
    };
    struct HookList {
        std::vector<HookMember> members;  // by creation
        unsigned char bit;
        std::size_t cursor = NOT_RUNNING;  // the member being called while the hook runs
        // While the hook runs, members before `kept` stay listed and those from `kept` up to the
        // cursor have left: they go in one move when it ends, not one erase each.
        std::size_t kept = 0;
        void CloseGap();
    };
    static constexpr std::size_t NOT_RUNNING = static_cast<std::size_t>(-1);
    void AddToTypeIndexes(Component* component);
    /// Puts `c` in every hook list it belongs in and is missing from.
    void ListHooks(Component* c);
    /// Calls `hook` of the members created before the `before`th component that have started and
    /// are active and enabled, as they are when their turn comes.
    void RunHook(HookList& list, std::uint64_t before, void (Component::*hook)());

    void Register(Component* component);
    void Wake(Component* component);
    void EndConstruction();
    void OnActivated(SceneObject* object);
    void OnDeactivated(SceneObject* object);
    void EnableComponent(Component* component);
    void DisableComponent(Component* component);
    void IndexTag(SceneObject* object, const std::string& oldTag);
    void MarkDestroying(SceneObject* object);
    void Probe(FramePhase phase) {
        if (frameProbe) frameProbe(frameProbeContext, phase);
    }
    void RunStarts();
    void RunFixedSteps(float dt);
    void DestroyDue();
    void DestroyNow(std::vector<SceneObject*> roots);
    /// Takes the freed components out of the hook lists and type indexes, each found by its
    /// creation without reading the other members.
    void Unlist(const Component& c);
    /// Drops the holes of `objects` and `components` once they are half of either.
    void CompactLists();

    Time time;
    float timeScale = 1.0f;
    float fixedAccumulator = 0.0f;
    int constructing = 0;
    std::vector<Component*> constructionBatch;

    // The pool of the subsystems' small blocks; it outlives them (and goes once the last tween
    // handle made from it is gone).
    ScenePool pool = MakeScenePool();
    // Subsystems; the objects below are destroyed first (see ~Scene).
    std::unique_ptr<RoutineScheduler> routines;
    std::unique_ptr<TweenRunner> tweens;
    std::unique_ptr<Physics> physics;
    std::unique_ptr<NavigationWorld> navigation;

    // Every object and component in creation order, each knowing its slot; a freed one leaves a
    // hole (null) until CompactLists, so freeing one reads nothing of the others.
    std::vector<std::unique_ptr<SceneObject>> objects;
    std::size_t objectHoles = 0;
    std::vector<Component*> components;
    std::size_t componentHoles = 0;
    std::uint64_t created = 0;  // components added so far
    HookList fixedUpdates{{}, Component::FIXED_UPDATE_HOOK};
    HookList updates{{}, Component::UPDATE_HOOK};
    HookList lateUpdates{{}, Component::LATE_UPDATE_HOOK};
    mutable std::vector<TypeIndex> typeIndexes;  // by TypeSlot
    // Per class of component, the slots of the indexes it belongs in, worked out on the first add
    // or removal of one of its components since the last index was made: adding or removing a
    // component visits only its own indexes.
    mutable std::unordered_map<const std::type_info*, std::vector<std::size_t>> classIndexes;
    // The classes last looked up there, by a few bits of their address: most lookups of a level's
    // few classes end here.
    mutable std::array<std::pair<const std::type_info*, const std::vector<std::size_t>*>, 64> lastClasses{};
    const std::vector<std::size_t>& IndexesOfClass(const Component& component) const;
    std::vector<Component*> pendingStart;
    // Looked up by a string_view without making a string of it.
    struct TagHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view tag) const { return std::hash<std::string_view>{}(tag); }
    };
    std::unordered_map<std::string, std::vector<SceneObject*>, TagHash, std::equal_to<>> tagIndex;
    struct Delayed {
        Ref<SceneObject> object;
        double dueTime;
    };
    std::vector<Delayed> delayed;
    std::vector<SceneObject*> dueNow;
    std::uint64_t uiRevision = 0;
    UiLayoutMark lastUiLayout;
    FrameProbe frameProbe = nullptr;
    void* frameProbeContext = nullptr;
};

}  // namespace Platform

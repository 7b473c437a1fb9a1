#include "platform/Scene.h"

#include <algorithm>
#include <cmath>

#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Tween.h"

namespace Platform {

namespace {
constexpr const char* UNTAGGED = "Untagged";
constexpr int MAX_FIXED_STEPS_PER_FRAME = 20;
// Every scene's UI revisions come from one count, so no two scenes ever share a value.
std::uint64_t g_lastUiRevision = 0;
}  // namespace

void Scene::NoteUiChange() { uiRevision = ++g_lastUiRevision; }

Scene::Scene()
    : routines(std::make_unique<RoutineScheduler>(time)),
      tweens(std::make_unique<TweenRunner>(time, pool)),
      physics(std::make_unique<Physics>(*this)),
      navigation(std::make_unique<NavigationWorld>(*this)) {
    NoteUiChange();
}

Scene::~Scene() {
    // Every object hears OnDestroy while the whole scene still exists.
    std::vector<SceneObject*> roots = Roots();
    for (auto& o : objects)
        if (o) MarkDestroying(o.get());
    DestroyNow(std::move(roots));
}

SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) {
    objects.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject* object = objects.back().get();
    object->sceneSlot = objects.size() - 1;
    NoteUiChange();
    if (parent && &parent->GetScene() == this) {
        object->parent = parent;
        parent->children.push_back(object);
        object->activeInHierarchy = parent->activeInHierarchy;
    }
    return object;
}

SceneObject* Scene::Instantiate(const ObjectTemplate& source, SceneObject* parent) {
    Construction construction(*this);
    return source.Build(*this, parent);
}

SceneObject* Scene::Instantiate(const ObjectTemplate& source, const Vec3& position, const Quat& rotation,
                                SceneObject* parent) {
    Construction construction(*this);
    SceneObject* root = source.Build(*this, parent);
    if (root) {
        root->SetPosition(position);
        root->SetRotation(rotation);
    }
    return root;
}

std::size_t Scene::NextTypeSlot() {
    static std::size_t next = 0;
    return next++;
}

void Scene::Register(Component* component) {
    NoteUiChange();
    component->creation = created++;
    component->sceneSlot = components.size();
    components.push_back(component);
    // Room in the hook lists for every component, made now: enabling one later never allocates.
    for (HookList* list : {&fixedUpdates, &updates, &lateUpdates})
        if (list->members.capacity() < components.size()) list->members.reserve(components.capacity());
    AddToTypeIndexes(component);
    if (constructing > 0) constructionBatch.push_back(component);
    else Wake(component);
}

const std::vector<std::size_t>& Scene::IndexesOfClass(const Component& component) const {
    const std::type_info* type = &typeid(component);
    auto& last = lastClasses[(reinterpret_cast<std::uintptr_t>(type) / alignof(std::type_info)) % lastClasses.size()];
    if (last.first == type) return *last.second;
    const auto [it, fresh] = classIndexes.try_emplace(type);
    if (fresh)
        for (std::size_t slot = 0; slot < typeIndexes.size(); ++slot) {
            const TypeIndex& index = typeIndexes[slot];
            if (index.cast && index.cast(const_cast<Component*>(&component))) it->second.push_back(slot);
        }
    last = {type, &it->second};  // a map's entries stay where they are until it is cleared
    return it->second;
}

void Scene::AddToTypeIndexes(Component* component) {
    if (typeIndexes.empty()) return;
    for (const std::size_t slot : IndexesOfClass(*component)) {
        TypeIndex& index = typeIndexes[slot];
        index.members.push_back({component, index.cast(component), component->creation});
    }
}

void Scene::EndConstruction() {
    if (--constructing > 0) return;
    std::vector<Component*> batch;
    batch.swap(constructionBatch);
    for (Component* c : batch)
        if (c->IsAlive()) Wake(c);
}

void Scene::Wake(Component* c) {
    if (!c->object->ActiveInHierarchy() || c->object->pendingFree) return;
    if (!c->awoken) {
        c->awoken = true;
        c->Awake();
    }
    if (c->enabled && c->object->ActiveInHierarchy()) EnableComponent(c);
}

void Scene::ListHooks(Component* c) {
    for (HookList* list : {&fixedUpdates, &updates, &lateUpdates}) {
        if ((c->listedHooks | c->idleHooks) & list->bit) continue;
        c->listedHooks |= list->bit;
        if (list->cursor != NOT_RUNNING) list->CloseGap();  // the search needs the list whole
        auto& m = list->members;
        // Components mostly start in creation order: then c goes last, with no search.
        const auto at = m.empty() || m.back().creation < c->creation
                            ? m.end()
                            : std::upper_bound(m.begin(), m.end(), c->creation,
                                               [](std::uint64_t creation, const HookMember& x) { return creation < x.creation; });
        const std::size_t index = static_cast<std::size_t>(at - m.begin());
        m.insert(at, HookMember{c->creation, c});
        // Joining behind the running hook's turn: it waits for the next round, as it would have
        // had it been enabled a moment later, and the member being called keeps its turn.
        if (list->cursor != NOT_RUNNING && index <= list->cursor) {
            ++list->cursor;
            ++list->kept;
        }
    }
}

void Scene::HookList::CloseGap() {
    members.erase(members.begin() + static_cast<std::ptrdiff_t>(kept),
                  members.begin() + static_cast<std::ptrdiff_t>(cursor));
    cursor = kept;
}

void Scene::EnableComponent(Component* c) {
    if (c->enabledCalled) return;
    c->enabledCalled = true;
    if (c->started) ListHooks(c);
    c->OnEnable();
    if (!c->started && !c->startQueued) {
        c->startQueued = true;
        pendingStart.push_back(c);
    }
}

void Scene::DisableComponent(Component* c) {
    if (!c->enabledCalled) return;
    c->enabledCalled = false;
    c->OnDisable();
}

void Scene::OnActivated(SceneObject* object) {
    if (constructing > 0) return;  // the construction wakes it when it ends
    for (std::size_t i = 0; i < object->components.size(); ++i) Wake(object->components[i].get());
}

void Scene::OnDeactivated(SceneObject* object) {
    for (std::size_t i = 0; i < object->components.size(); ++i) {
        Component* c = object->components[i].get();
        DisableComponent(c);
        // Routines do not survive their object's deactivation.
        if (c->scheduled) routines->StopAll(c);
    }
}

void Scene::IndexTag(SceneObject* object, const std::string& oldTag) {
    if (oldTag != UNTAGGED) {
        auto it = tagIndex.find(oldTag);
        if (it != tagIndex.end()) std::erase(it->second, object);
    }
    if (object->tag != UNTAGGED) tagIndex[object->tag].push_back(object);
}

std::vector<SceneObject*> Scene::FindObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    ForEachObjectWithTag(tag, [&out](SceneObject& o) { out.push_back(&o); });
    return out;
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
    const auto it = tagIndex.find(tag);
    if (it == tagIndex.end()) return nullptr;
    for (SceneObject* o : it->second)
        if (o->ActiveInHierarchy() && !o->pendingFree) return o;
    return nullptr;
}

std::vector<SceneObject*> Scene::Roots() const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects)
        if (o && !o->parent && !o->pendingFree) out.push_back(o.get());
    return out;
}

SceneObject* Scene::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& o : objects) {
        if (!o || o->parent || o->pendingFree || o->name != head) continue;
        if (slash == std::string_view::npos) return o.get();
        return o->Find(path.substr(slash + 1));
    }
    return nullptr;
}

void Scene::Destroy(SceneObject* object, float delay) {
    if (!object || &object->GetScene() != this || object->pendingFree || object->IsDestroying()) return;
    if (delay > 0.0f) {
        delayed.push_back(Delayed{Ref<SceneObject>(object), time.time + delay});
        return;
    }
    MarkDestroying(object);
    dueNow.push_back(object);
}

void Scene::MarkDestroying(SceneObject* object) {
    NoteUiChange();
    object->MarkDestroying();
    for (const auto& c : object->components) c->MarkDestroying();
    for (SceneObject* child : object->children) MarkDestroying(child);
}

void Scene::SetTimeScale(float value) {
    if (value >= 0.0f && std::isfinite(value)) timeScale = value;
}

void Scene::Tick(float dt) {
    dt = std::clamp(dt * timeScale, 0.0f, Time::MAX_DELTA_TIME);
    time.deltaTime = dt;
    time.time += dt;
    ++time.frameCount;

    Probe(FramePhase::Starts);
    RunStarts();
    RunFixedSteps(dt);

    // Components added from here on wait for the next frame's Update and LateUpdate.
    const std::uint64_t before = created;
    Probe(FramePhase::Update);
    RunHook(updates, before, &Component::Update);
    Probe(FramePhase::Navigation);
    navigation->Update(dt);
    Probe(FramePhase::Routines);
    routines->Advance();
    Probe(FramePhase::Tweens);
    tweens->Advance(dt);
    Probe(FramePhase::LateUpdate);
    RunHook(lateUpdates, before, &Component::LateUpdate);
    Probe(FramePhase::Destroy);
    DestroyDue();
    Probe(FramePhase::End);
}

void Scene::RunHook(HookList& list, std::uint64_t before, void (Component::*hook)()) {
    // Indexed through the cursor: a hook may enable components, which join the list (ListHooks
    // closes the gap of the members that left first).
    list.kept = 0;
    for (list.cursor = 0; list.cursor < list.members.size(); ++list.cursor) {
        const HookMember member = list.members[list.cursor];
        if (member.creation >= before) break;
        Component* c = member.component;
        if (!c) continue;  // destroyed since the last run
        bool stays = c->started && c->enabledCalled && c->IsActiveAndEnabled();
        if (stays) {
            (c->*hook)();
            // Components the hook enabled joined around c; the cursor moved with c (ListHooks).
            stays = !(c->idleHooks & list.bit);
        }
        // No work until it is enabled again, which lists it anew.
        if (!stays) c->listedHooks &= static_cast<unsigned char>(~list.bit);
        else list.members[list.kept++] = member;
    }
    list.CloseGap();
    list.cursor = NOT_RUNNING;
}

void Scene::RunStarts() {
    std::vector<Component*> queue;
    queue.swap(pendingStart);
    for (Component* c : queue) {
        if (!c->IsAlive() || c->object->pendingFree) continue;
        c->startQueued = false;
        if (c->started) continue;
        if (!c->enabledCalled || !c->IsActiveAndEnabled()) continue;  // queued again when enabled
        c->started = true;
        c->Start();
        if (c->enabledCalled && c->IsActiveAndEnabled()) ListHooks(c);
    }
}

void Scene::RunFixedSteps(float dt) {
    fixedAccumulator += dt;
    int steps = 0;
    while (fixedAccumulator + 1e-6f >= Time::FIXED_DELTA_TIME && steps < MAX_FIXED_STEPS_PER_FRAME) {
        fixedAccumulator -= Time::FIXED_DELTA_TIME;
        ++steps;
        Probe(FramePhase::FixedHooks);
        RunHook(fixedUpdates, created, &Component::FixedUpdate);
        Probe(FramePhase::Physics);
        physics->Step(Time::FIXED_DELTA_TIME);
    }
    if (steps == MAX_FIXED_STEPS_PER_FRAME) fixedAccumulator = 0.0f;
}

void Scene::DestroyDue() {
    for (Delayed& d : delayed) {
        SceneObject* o = d.object.Get();
        if (o && !o->pendingFree && time.time + 1e-5 >= d.dueTime) {
            if (!o->IsDestroying()) {
                MarkDestroying(o);
                dueNow.push_back(o);
            }
            d.object.Reset();
        }
    }
    std::erase_if(delayed, [](const Delayed& d) { return !d.object; });
    // OnDestroy handlers may destroy more objects; those go in the same frame.
    while (!dueNow.empty()) {
        std::vector<SceneObject*> roots;
        roots.swap(dueNow);
        DestroyNow(std::move(roots));
    }
}

void Scene::DestroyNow(std::vector<SceneObject*> roots) {
    // 1. Collect the whole trees, parents before children.
    std::vector<SceneObject*> doomed;
    for (SceneObject* root : roots) {
        if (root->pendingFree) continue;
        std::vector<SceneObject*> stack{root};
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            if (o->pendingFree) continue;
            o->pendingFree = true;
            doomed.push_back(o);
            for (SceneObject* child : o->children) stack.push_back(child);
        }
    }
    if (doomed.empty()) return;
    NoteUiChange();
    // 2. Hooks, while every doomed object still exists.
    for (SceneObject* o : doomed) {
        for (std::size_t i = 0; i < o->components.size(); ++i) {
            Component* c = o->components[i].get();
            DisableComponent(c);
            if (c->scheduled) {
                routines->StopAll(c);
                routines->CancelRepeat(c, nullptr);
            }
            if (c->awoken) c->OnDestroy();
        }
    }
    // 3. A child that an OnDestroy above put under a doomed object was not collected; its parent
    // is freed below, so it leaves as a root where it stands and goes in the next round. Then each
    // object leaves its parent and the tag index, and every Ref to it or its components empties.
    for (SceneObject* o : doomed) {
        for (SceneObject* child : o->children) {
            if (child->pendingFree) continue;
            child->localPosition = child->Position();
            child->localRotation = child->Rotation();
            child->localScale = child->LossyScale();
            child->parent = nullptr;
            child->MarkMoved();
            MarkDestroying(child);
            dueNow.push_back(child);
        }
        if (o->parent && !o->parent->pendingFree) std::erase(o->parent->children, o);
        if (o->tag != UNTAGGED) {
            auto it = tagIndex.find(o->tag);
            if (it != tagIndex.end()) std::erase(it->second, o);
        }
        for (const auto& c : o->components) c->MarkGone();
        o->MarkGone();
    }
    std::erase_if(pendingStart, [](Component* c) { return c->object->pendingFree; });
    std::erase_if(constructionBatch, [](Component* c) { return c->object->pendingFree; });
    // 4. Free, in creation order. Each freed object and component leaves a hole in the scene's
    // lists where it stood, found by its slot or its creation: the frame's kills read nothing of
    // the thousands of objects that live on.
    std::sort(doomed.begin(), doomed.end(),
              [](const SceneObject* a, const SceneObject* b) { return a->sceneSlot < b->sceneSlot; });
    for (SceneObject* o : doomed) {
        for (const auto& owned : o->components) {
            Unlist(*owned);
            components[owned->sceneSlot] = nullptr;
            ++componentHoles;
        }
        objects[o->sceneSlot].reset();
        ++objectHoles;
    }
    CompactLists();
}

void Scene::Unlist(const Component& c) {
    const auto byCreation = [](const auto& member, std::uint64_t creation) { return member.creation < creation; };
    for (HookList* list : {&fixedUpdates, &updates, &lateUpdates}) {
        if (!(c.listedHooks & list->bit)) continue;
        auto& m = list->members;
        const auto at = std::lower_bound(m.begin(), m.end(), c.creation, byCreation);
        if (at != m.end() && at->component == &c) at->component = nullptr;
    }
    if (typeIndexes.empty()) return;
    for (const std::size_t slot : IndexesOfClass(c)) {
        TypeIndex& index = typeIndexes[slot];
        const auto at = std::lower_bound(index.members.begin(), index.members.end(), c.creation, byCreation);
        if (at == index.members.end() || at->component != &c) continue;
        at->component = nullptr;
        if (++index.holes * 2 > index.members.size()) {
            std::erase_if(index.members, [](const TypeIndex::Member& m) { return !m.component; });
            index.holes = 0;
        }
    }
}

void Scene::CompactLists() {
    if (objectHoles * 2 > objects.size()) {
        std::erase_if(objects, [](const std::unique_ptr<SceneObject>& o) { return !o; });
        for (std::size_t i = 0; i < objects.size(); ++i) objects[i]->sceneSlot = i;
        objectHoles = 0;
    }
    if (componentHoles * 2 > components.size()) {
        std::erase_if(components, [](const Component* c) { return !c; });
        for (std::size_t i = 0; i < components.size(); ++i) components[i]->sceneSlot = i;
        componentHoles = 0;
    }
}

}  // namespace Platform

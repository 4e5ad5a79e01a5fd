/*
 * Checks how SplineObjectSpawner places one object per record along a spline, and what it keeps,
 * hides or replaces when it generates again. The creation step makes the first set, Preview
 * regenerates it and Clear removes it. A record's previewObject points to its own object, while
 * initializedSpawnObjects lists what the latest generation created. Records without templates,
 * unknown templates, a missing spline and the disabled and usePreview flags each change that path.
 */
#include "game/track/spline_object_spawner.h"

#include <functional>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "trackbuild_fixture.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using Record = SplineObjectSpawner::SpawnObject;

class SplineObjectSpawnerTest : public TrackbuildFixture {
  protected:
    void SetUp() override {
        TrackbuildFixture::SetUp();
        // 11 samples over 10 m: one sample step is one metre.
        spline = StraightSpline({0, 0, 5}, 10.0f, 11);
    }

    // Builds a spawner whose fields are set before its creation step runs.
    SplineObjectSpawner* MakeSpawner(std::vector<Record> records, bool withSpline = true) {
        engine::Runtime::BeginDeferredAwake();
        auto* spawner = GameObject::Create("spawner")->AddComponent<SplineObjectSpawner>();
        if (withSpline) spawner->spline = spline;
        spawner->spawnObjects = std::move(records);
        // The creation step runs here and reads the fields set above, so they cannot be filled in
        // after this call. The objects exist on return, without a frame being ticked.
        engine::Runtime::EndDeferredAwake();
        return spawner;
    }

    static Record Make(std::string name, float distance, std::vector<std::string> templates,
                       Vector3 offset = {}) {
        Record r;
        r.name = std::move(name);
        r.distance = distance;
        r.offset = offset;
        r.templates = std::move(templates);
        return r;
    }

    static int LiveChildren(SplineObjectSpawner* spawner) {
        int n = 0;
        // A destroyed object is only marked until a frame ticks and may still be a child, so
        // marked ones are not counted.
        for (engine::Transform* child : spawner->transform()->children())
            if (!child->gameObject()->isPendingDestroy()) ++n;
        return n;
    }

    engine::SampledSpline* spline = nullptr;
};

TEST_F(SplineObjectSpawnerTest, PlacesEachRecordAtItsSampleStepAlongTheSplineTurnedAlongIt) {
    // Distances count sample steps from the spline's start at {0, 0, 5}. Distance 4 with offset
    // {0, 1, 0} gives {4, 1, 5}, and 2.5 falls halfway between two samples. Offsets are added
    // along the world axes: turned with the spline, {0, 0, -2} would shift x instead of z.
    auto* spawner =
        MakeSpawner({Make("start", 0, {"tb_cone"}), Make("raised", 4, {"tb_crate"}, {0, 1, 0}),
                     Make("half step", 2.5f, {"tb_barrel"}, {0, 0, -2})});
    ASSERT_EQ(spawner->initializedSpawnObjects->size(), 3u);
    const Quaternion alongX = Quaternion::LookRotation(Vector3::right());
    struct Case {
        int index;
        const char* name;
        Vector3 position;
    } cases[] = {
        {0, "tb_cone", {0, 0, 5}}, {1, "tb_crate", {4, 1, 5}}, {2, "tb_barrel", {2.5f, 0, 3}}};
    for (const Case& c : cases) {
        GameObject* made = spawner->spawnObjects[c.index].previewObject.get();
        ASSERT_NE(made, nullptr) << c.name;
        EXPECT_EQ(made->name(), c.name);
        EXPECT_EQ(made->transform().parent(), spawner->transform());
        ExpectNear(made->transform().position(), c.position);
        // A dot product close to 1 means the two unit quaternions agree apart from rounding.
        EXPECT_GT(Quaternion::Dot(made->transform().rotation(), alongX), 0.9999f) << c.name;
        EXPECT_EQ((*spawner->initializedSpawnObjects)[c.index].get(), made);
    }
    // The offset does not turn the rotation.
    EXPECT_EQ(spawner->GetObjectRotationOnSpline(4, {0, 1, 0}),
              spawner->GetObjectRotationOnSpline(4, {}));
    // OnSpline returns true when the spline is missing, so false is the good answer here.
    EXPECT_FALSE(spawner->OnSpline());
}

TEST_F(SplineObjectSpawnerTest, RecordWithoutTemplatesWarnsWithItsNameAndTheOthersArePlaced) {
    engine::LogCapture log;
    auto* spawner = MakeSpawner({Make("first", 1, {"tb_cone"}), Make("Lonely Cone", 2, {}),
                                 Make("third", 3, {"tb_crate"})});
    EXPECT_TRUE(log.Contains("'Lonely Cone' not set prefab !", engine::LogLevel::Warning));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    // The skipped record leaves no gap in this list, so from there on its indices no longer match
    // those of spawnObjects.
    EXPECT_EQ(spawner->initializedSpawnObjects->size(), 2u);
    ExpectNear(spawner->spawnObjects[0].previewObject->transform().position(), {1, 0, 5});
    EXPECT_FALSE(spawner->spawnObjects[1].previewObject);
    ExpectNear(spawner->spawnObjects[2].previewObject->transform().position(), {3, 0, 5});
}

TEST_F(SplineObjectSpawnerTest, MissingSplineWarnsOnceAndPlacesNothing) {
    engine::LogCapture log;
    auto* spawner = MakeSpawner({Make("a", 1, {"tb_cone"}), Make("b", 2, {})}, false);
    // Record "b" has no templates and would warn as well. A single warning shows that the spline
    // is checked first and ends the generation.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("Spline is not set", engine::LogLevel::Warning));
    // No value means that no generation took place, which differs from the empty list that Clear
    // leaves behind.
    EXPECT_FALSE(spawner->initializedSpawnObjects.has_value());
    EXPECT_EQ(spawner->transform()->childCount(), 0);
    EXPECT_TRUE(spawner->OnSpline());
    log.Clear();
    // Clear checks the spline too. The log was emptied just before, so the one warning comes from
    // this call.
    spawner->Clear();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST_F(SplineObjectSpawnerTest, MissingDrawnTemplatePlacesNothingSilently) {
    engine::LogCapture log;
    // Unlike a record with no templates at all, a record whose drawn name yields no object is
    // passed over without a warning.
    auto* spawner = MakeSpawner({Make("unknown", 1, {"tb_no_such_template"}),
                                 Make("empty", 2, {""}), Make("kept", 3, {"tb_cone"})});
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    EXPECT_EQ(LiveChildren(spawner), 1);
    EXPECT_EQ(spawner->initializedSpawnObjects->size(), 1u);
}

TEST_F(SplineObjectSpawnerTest, DrawsOneTemplatePerRecordFromTheGlobalGeneratorInCreationOrder) {
    const std::vector<std::string> three = {"tb_cone", "tb_crate", "tb_barrel"};
    for (uint32_t seed : {1u, 7u, 42u, 1234u}) {
        // Plays the expected draws first, then seeds again so that the spawners start from the
        // same generator state. An extra or missing draw would shift the later picks. Several
        // seeds make a match by chance unlikely.
        engine::Random::InitState(seed);
        // Records without templates draw nothing; every other record draws
        // once, a disabled one included.
        engine::Random::Range(0, 3);  // the disabled record's draw
        const int second = engine::Random::Range(0, 3);
        const int third = engine::Random::Range(0, 3);
        engine::Random::InitState(seed);
        Record disabled = Make("disabled", 1, three);
        disabled.disabled = true;
        engine::Runtime::BeginDeferredAwake();
        auto* a = GameObject::Create("a")->AddComponent<SplineObjectSpawner>();
        a->spline = spline;
        a->spawnObjects = {Make("none", 0, {}), disabled, Make("one", 2, three)};
        auto* b = GameObject::Create("b")->AddComponent<SplineObjectSpawner>();
        b->spline = spline;
        b->spawnObjects = {Make("two", 3, three)};
        // Both creation steps run here in the order of creation, so the first spawner takes two
        // draws and the second one takes the third.
        engine::Runtime::EndDeferredAwake();
        ASSERT_TRUE(a->spawnObjects[2].previewObject);
        ASSERT_TRUE(b->spawnObjects[0].previewObject);
        EXPECT_EQ(a->spawnObjects[2].previewObject->name(), three[second]) << seed;
        EXPECT_EQ(b->spawnObjects[0].previewObject->name(), three[third]) << seed;
        // The disabled record has used up its draw but still gets no object.
        EXPECT_FALSE(a->spawnObjects[1].previewObject);
    }
}

TEST_F(SplineObjectSpawnerTest, DisabledPreviewRecordGetsAVisibleObjectThenIsHiddenOnRegeneration) {
    Record plain = Make("plain", 1, {"tb_cone"});
    plain.disabled = true;
    Record preview = Make("preview", 2, {"tb_crate"});
    preview.disabled = true;
    preview.usePreview = true;
    auto* spawner = MakeSpawner({plain, preview});
    EXPECT_FALSE(spawner->spawnObjects[0].previewObject);
    GameObject* made = spawner->spawnObjects[1].previewObject.get();
    ASSERT_NE(made, nullptr);
    // The first generation leaves the object active although its record is disabled. Hiding it is
    // left to the next generation.
    EXPECT_TRUE(made->activeSelf());

    // Moved away on purpose, so that the position check below proves the kept object is placed
    // again and not merely left alone.
    made->transform().SetPosition({9, 9, 9});
    spawner->Preview();
    Frames(1);
    EXPECT_EQ(spawner->spawnObjects[1].previewObject.get(), made);
    EXPECT_FALSE(made->activeSelf());
    ExpectNear(made->transform().position(), {2, 0, 5});
    // The hidden object still counts as a child, and the plain disabled record adds none.
    EXPECT_EQ(LiveChildren(spawner), 1);
}

TEST_F(SplineObjectSpawnerTest, RegeneratingKeepsPreviewObjectsAndReplacesTheOthers) {
    Record kept = Make("kept", 2, {"tb_crate"});
    kept.usePreview = true;
    auto* spawner = MakeSpawner({Make("fresh", 1, {"tb_cone", "tb_barrel"}), kept});
    // A Ref turns empty once its object is destroyed, so it can be tested after the replacement,
    // where a raw pointer would dangle.
    engine::Ref<GameObject> firstFresh = spawner->spawnObjects[0].previewObject;
    engine::Ref<GameObject> keptObject = spawner->spawnObjects[1].previewObject;
    ASSERT_TRUE(firstFresh && keptObject);

    // The first round replaces an object made by the creation step, the second one made by Preview
    // itself.
    for (int round = 0; round < 2; ++round) {
        engine::Ref<GameObject> before = spawner->spawnObjects[0].previewObject;
        keptObject->transform().SetPosition({0, 7, 0});
        spawner->Preview();
        // Preview only marks the old object. It is gone after the next frame, when the Ref reads
        // empty.
        EXPECT_TRUE(before->isPendingDestroy());
        Frames(1);
        EXPECT_FALSE(before);
        GameObject* now = spawner->spawnObjects[0].previewObject.get();
        ASSERT_NE(now, nullptr);
        ExpectNear(now->transform().position(), {1, 0, 5});
        EXPECT_EQ(spawner->spawnObjects[1].previewObject, keptObject);
        ExpectNear(keptObject->transform().position(), {2, 0, 5});
        EXPECT_TRUE(keptObject->activeSelf());
        // Only the objects this generation created are listed.
        ASSERT_EQ(spawner->initializedSpawnObjects->size(), 1u);
        EXPECT_EQ((*spawner->initializedSpawnObjects)[0].get(), now);
        EXPECT_EQ(LiveChildren(spawner), 2);
    }
    EXPECT_FALSE(firstFresh);
}

TEST_F(SplineObjectSpawnerTest, ClearRemovesOnlyTheObjectsOfNonPreviewRecords) {
    Record kept = Make("kept", 2, {"tb_crate"});
    kept.usePreview = true;
    auto* spawner = MakeSpawner({Make("fresh", 1, {"tb_cone"}), kept});
    spawner->Clear();
    Frames(1);
    EXPECT_FALSE(spawner->spawnObjects[0].previewObject);
    EXPECT_TRUE(spawner->spawnObjects[1].previewObject);
    // The list is emptied as a whole although the kept object lives on, so that object is now
    // reached through its record.
    EXPECT_TRUE(spawner->initializedSpawnObjects->empty());
}

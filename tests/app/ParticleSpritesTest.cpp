/*
 * Checks how one particle item becomes sprites, as a pure function of its kind, size, progress and
 * seed. Items are made by hand, with no scene or clock, and moments of one effect are compared by
 * changing progress alone.
 */
#include "app/frontend/ParticleSprites.h"

#include <gtest/gtest.h>

using namespace App;

TEST(ParticleSprites, EffectsOutsideTheirLifeOrSizelessDrawNothing) {
    // Just outside the valid range of 0 to 1, on either side.
    for (const float progress : {-0.1f, 1.01f}) {
        std::vector<Sprite> out;
        AppendSprites({ParticleKind::Burst, {}, {}, 1.0f, progress, 1, 8}, out);
        EXPECT_TRUE(out.empty()) << progress;
    }
    std::vector<Sprite> out;
    AppendSprites({ParticleKind::Ring, {}, {}, 0.0f, 0.5f, 1, 8}, out);
    AppendSprites({ParticleKind::Glow, {}, {}, -1.0f, 0.5f, 1, 8}, out);
    EXPECT_TRUE(out.empty());
}

TEST(ParticleSprites, ABurstFliesOutAndFadesTheSameWayEveryFrame) {
    // Seed 42 with ten sparks; only progress differs between the two items, so both show the same
    // sparks.
    const ParticleItem early{ParticleKind::Burst, {0, 1, 0}, {1, 0.5f, 0, 1}, 2.0f, 0.1f, 42, 10};
    ParticleItem late = early;
    late.progress = 0.9f;
    std::vector<Sprite> a, b, again;
    AppendSprites(early, a);
    AppendSprites(late, b);
    AppendSprites(early, again);
    ASSERT_EQ(a.size(), 11u);  // flash plus ten sparks
    ASSERT_EQ(b.size(), 10u);  // the flash is over
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].centre, again[i].centre);
    // The flash comes first while it lasts, so the first spark is at index 1 early and at index 0
    // late.
    const Sprite& sparkEarly = a[1];
    const Sprite& sparkLate = b[0];
    EXPECT_GT(glm::length(sparkLate.centre - early.position), glm::length(sparkEarly.centre - early.position));
    EXPECT_LT(sparkLate.color.a, sparkEarly.color.a);
}

TEST(ParticleSprites, ARingLiesFlatAndWidens) {
    std::vector<Sprite> a, b;
    // A spark count of 0 does not matter to a ring, which is one sprite.
    AppendSprites({ParticleKind::Ring, {}, {}, 3.0f, 0.2f, 1, 0}, a);
    AppendSprites({ParticleKind::Ring, {}, {}, 3.0f, 0.8f, 1, 0}, b);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_TRUE(a[0].ring && a[0].flat);
    EXPECT_LT(a[0].halfSize, b[0].halfSize);
}

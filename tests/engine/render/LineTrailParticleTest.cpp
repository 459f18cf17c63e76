// Line points as the aiming line sets them, the trail's fading and vanishing, and particle
// playback (Play, Stop, one cycle, children).
#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "support/RuntimeFixture.h"

using namespace engine;

namespace {

class RenderComponentsTest : public testsupport::RuntimeFixture {};

TEST_F(RenderComponentsTest, LinePointsAreSetByIndexAndOutOfRangeIsRefused) {
    GameObject* gun = GameObject::Create("Gun");
    LineRenderer* line = gun->AddComponent<LineRenderer>();
    // The count has to be set first: SetPosition only fills existing slots and never grows the
    // line.
    line->SetPositionCount(2);
    line->SetPosition(0, {1, 0, 0});
    line->SetPosition(1, {1, 0, 10});
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), Vector3(1, 0, 10));

    line->SetPosition(2, {9, 9, 9});
    EXPECT_TRUE(
        log().Contains("LineRenderer on 'Gun': SetPosition index 2 is out of range (positionCount is 2)"));
    EXPECT_EQ(line->positionCount(), 2);

    gun->transform()->SetPosition({0, 5, 0});
    EXPECT_EQ(line->worldPositions()[1], Vector3(1, 0, 10)) << "world-space points ignore the object";
    line->useWorldSpace = false;
    // The same stored point is now read as local to the object, so the object's height of 5 is
    // added: (1, 0, 10) becomes (1, 5, 10).
    EXPECT_EQ(line->worldPositions()[1], Vector3(1, 5, 10));

    // Growing the line adds points at zero, and a negative count is taken as 0.
    line->SetPositionCount(3);
    EXPECT_EQ(line->GetPosition(2), Vector3::zero);
    line->SetPositionCount(-1);
    EXPECT_EQ(line->positionCount(), 0);
}

TEST_F(RenderComponentsTest, ATrailFollowsFadesAndVanishesWithTimeZero) {
    GameObject* bullet = GameObject::Create("Bullet");
    TrailRenderer* trail = bullet->AddComponent<TrailRenderer>();
    // The lifetime falls between the ages of two neighbouring points at the end of the loop, 0.3 s
    // and 0.5 s, so rounding in the step times cannot change the count.
    trail->time = 0.45f;
    trail->minVertexDistance = 0.1f;
    for (int i = 0; i < 10; ++i) {
        bullet->transform()->SetPosition({0, 0, i * 0.06f});  // a point every other frame
        Step(0.1);
    }
    // Points at z = 0, 0.12, 0.24, ... added at 0.1 s, 0.3 s, 0.5 s, ...; at 1.0 s only those
    // younger than 0.45 s are left.
    ASSERT_EQ(trail->positionCount(), 2);
    // The point at z = 0.36 is placed on the seventh step, at 0.7 s, and the one at 0.48 at 0.9 s.
    // The one at 0.24 dates from 0.5 s and has expired. Index 0 is the oldest point left.
    EXPECT_NEAR(trail->GetPosition(0).z, 0.36f, 1e-5f);
    EXPECT_NEAR(trail->GetPosition(1).z, 0.48f, 1e-5f);

    trail->time = 0;  // the portal: the trail vanishes
    Step(0.1);
    EXPECT_EQ(trail->positionCount(), 0);
    bullet->transform()->SetPosition({5, 0, 0});
    Step(0.1);
    EXPECT_EQ(trail->positionCount(), 0) << "and stays empty while time is 0";

    // With a lifetime again, the next step starts a fresh trail with a single point; nothing from
    // before comes back.
    trail->time = 0.5f;
    Step(0.1);
    EXPECT_EQ(trail->positionCount(), 1);
    // Turning off emitting stops new points but leaves the old ones to age. The existing point is
    // about 0.1 s old against a lifetime of 0.5 s, so it remains although the object has moved.
    trail->emitting = false;
    bullet->transform()->SetPosition({6, 0, 0});
    Step(0.1);
    EXPECT_EQ(trail->positionCount(), 1);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(RenderComponentsTest, AnAutodestructTrailGoesWithItsLastPoint) {
    GameObject* spark = GameObject::Create("Spark");
    TrailRenderer* trail = spark->AddComponent<TrailRenderer>();
    trail->time = 0.2f;
    trail->autodestruct = true;
    // This step lays a point while the trail still emits. It then outlives its 0.2 s during the
    // run below, which removes the whole object.
    Step(0.1);
    trail->emitting = false;
    RunFor(0.5);
    // Looked up by name, since spark and trail may not be used after the object is destroyed.
    EXPECT_EQ(GameObject::Find("Spark"), nullptr);
}

TEST_F(RenderComponentsTest, AParticleSystemPlaysOneCycleAndEndsWhenItsParticlesDie) {
    GameObject* fx = GameObject::Create("Fx");
    // The object is made inactive before the component is added, because playOnAwake is on by
    // default and would start playback before the fields below are set.
    fx->SetActive(false);
    ParticleSystem* particles = fx->AddComponent<ParticleSystem>();
    particles->playOnAwake = false;
    particles->loop = false;
    particles->duration = 1;
    particles->rateOverTime = 20;
    particles->burstCount = 5;
    particles->startLifetime = 0.5f;
    fx->SetActive(true);
    EXPECT_TRUE(particles->isStopped());

    particles->Play();
    EXPECT_TRUE(particles->isPlaying());
    Step(0.1);
    // 20 a second for 0.1 s gives 2, on top of the burst of 5.
    EXPECT_EQ(particles->particleCount(), 5 + 2) << "the burst, then 20 a second";
    RunFor(1.0);
    EXPECT_FALSE(particles->isEmitting()) << "one cycle of 1 s";
    EXPECT_TRUE(particles->isPlaying()) << "its particles still live";
    // Emission ends at 1 s and the last particles live 0.5 s more, until about 1.5 s. By now 1.7 s
    // have passed, so the system counts as finished.
    RunFor(0.6);
    EXPECT_EQ(particles->particleCount(), 0);
    EXPECT_FALSE(particles->isPlaying());
}

TEST_F(RenderComponentsTest, PlayReachesChildSystemsAndDeactivationStopsAndClears) {
    GameObject* exit = GameObject::Create("PortalExit");
    GameObject* child = GameObject::Create("Sparkles", exit->transform());
    ParticleSystem* parent = exit->AddComponent<ParticleSystem>();
    ParticleSystem* sparkles = child->AddComponent<ParticleSystem>();
    EXPECT_TRUE(parent->isPlaying()) << "playOnAwake";
    // The first argument carries the stop down to child systems, as the check on sparkles shows.
    parent->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(sparkles->isStopped());

    parent->Play();
    EXPECT_TRUE(sparkles->isPlaying());
    RunFor(0.5);
    EXPECT_GT(sparkles->particleCount(), 0);
    parent->Pause();
    // The child's count is taken after the parent is paused. Half a second later it is unchanged,
    // so Pause reaches children and halts both emission and ageing.
    const int frozen = sparkles->particleCount();
    RunFor(0.5);
    EXPECT_EQ(sparkles->particleCount(), frozen);
    EXPECT_TRUE(sparkles->isPaused());

    exit->SetActive(false);
    EXPECT_TRUE(sparkles->isStopped());
    EXPECT_EQ(sparkles->particleCount(), 0);
    // Deactivation cleared the paused state too, so the child starts anew here instead of staying
    // paused.
    exit->SetActive(true);
    EXPECT_TRUE(sparkles->isPlaying()) << "playOnAwake again on activation";
}

}  // namespace

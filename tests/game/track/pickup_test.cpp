/*
 * Touches keys and money packs through the runner's collision entry or through their own methods,
 * then checks counters, active flags and physics state. The key-count test needs a canvas with a
 * UIKeys page, since the count is kept there and not on the key. The money pack tests measure the
 * pack by Frozen before and after a touch or a burst. Frames have to pass between placing a pack
 * and reading its bodies.
 */
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particles.h"
#include "game/gameplay/key.h"
#include "game/gameplay/money_pack.h"
#include "game/ui/ui_keys.h"
#include "game/ui/ui_manager.h"
#include "track_fixture.h"

namespace {
class PickupTest : public TrackFixture {
  protected:
    // UIKeys is put into the manager's modules by hand, and one frame runs before the caller reads
    // its counter.
    UIKeys* Keys() {
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        auto* ui = canvas->AddComponent<UIManager>();
        engine::GameObject* go = engine::GameObject::Create("UIKeys", &canvas->transform());
        auto* keys = go->AddComponent<UIKeys>();
        ui->modules.push_back(keys);
        Frames(1);
        return keys;
    }
    // One loose body or one enabled collider is enough for false. An empty rg gives true, so a
    // test that relies on this should first check that there are bodies.
    static bool Frozen(const MoneyPack& pack) {
        for (engine::Rigidbody* b : pack.rg) {
            if (!b->isKinematic()) return false;
            for (auto* c : b->GetComponentsInChildren<engine::Collider>(true))
                if (c->enabled()) return false;
        }
        return true;
    }
};
}  // namespace

TEST_F(PickupTest, AKeyCountsOnceAndIsGone) {
    UIKeys* keys = Keys();
    // Read beforehand, so the test holds whatever number the counter starts from.
    int before = keys->temporalKeys;
    Unit* runner = Runner(100);
    Key* key = Place("Key")->GetComponent<Key>();
    Frames(1);
    // The pointer is kept from before the touch, because afterwards the burst no longer hangs
    // under the key.
    engine::ParticleSystem* burst = key->pickupSfx;
    ASSERT_NE(burst, nullptr);

    runner->GetCollision(key->gameObject());
    EXPECT_EQ(keys->temporalKeys, before + 1);
    EXPECT_FALSE(key->gameObject()->activeSelf());
    // The burst stays behind, playing, where the key was.
    EXPECT_EQ(burst->transform()->parent(), nullptr);
    EXPECT_TRUE(burst->isPlaying());
    // Had the burst stayed a child, the inactive key would have made this false.
    EXPECT_TRUE(burst->gameObject()->activeInHierarchy());
}

TEST_F(PickupTest, AKeyGlintsSpinsAndBobs) {
    Key* key = Place("Key")->GetComponent<Key>();
    ASSERT_NE(key->keySfx, nullptr);
    // 0.4 s is 24 frames, enough for scale, height and turn all to have left their resting values.
    Seconds(0.4f);
    EXPECT_NEAR(key->keySfx->localScale().x, 1.1f, 0.02f);
    EXPECT_GT(key->transform()->localPosition().y, 0.02f);
    EXPECT_GT(key->transform()->localEulerAngles().y, 10.0f);
}

TEST_F(PickupTest, TouchingAMoneyPackChangesNothing) {
    Unit* runner = Runner(100);
    MoneyPack* pack = Place("Money Pack")->GetComponent<MoneyPack>();
    Frames(1);
    ASSERT_FALSE(pack->rg.empty());
    EXPECT_TRUE(Frozen(*pack));
    int money = UserData::instance->currentStageMoneys;

    runner->GetCollision(pack->gameObject());
    // The cast picks the overload: as a Player the runner is refused, while the IUnit overload
    // further down accepts the first call and refuses the second.
    EXPECT_FALSE(pack->Interact(static_cast<Player*>(runner)));
    EXPECT_TRUE(Frozen(*pack));
    EXPECT_FLOAT_EQ(runner->currentCalories, 100);
    EXPECT_EQ(UserData::instance->currentStageMoneys, money);
    EXPECT_TRUE(pack->gameObject()->activeSelf());

    Unit* other = Runner(0);
    EXPECT_TRUE(pack->Interact(static_cast<IUnit*>(other)));
    EXPECT_FALSE(pack->Interact(static_cast<IUnit*>(other)));
}

TEST_F(PickupTest, TheBurstThrowsTheBundlesThenFreezesThemAgain) {
    MoneyPack* pack = Place("Money Pack")->GetComponent<MoneyPack>();
    Frames(1);
    pack->DropMoney(pack->transform()->position() - engine::Vector3(0, 0.5f, 0));
    EXPECT_FALSE(Frozen(*pack));
    for (engine::Rigidbody* b : pack->rg)
        EXPECT_TRUE(b->useGravity());
    Seconds(1.0f);
    EXPECT_FALSE(Frozen(*pack));
    // Together with the second above this makes 6.2 s, 0.2 s past the 6.0 s that the pulse and the
    // wait add up to.
    Seconds(5.2f);  // the pulse (0.1 s + 0.9 s back), then 5 s
    EXPECT_TRUE(Frozen(*pack));
}

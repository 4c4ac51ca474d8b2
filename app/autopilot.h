#pragma once

// The autopilot: a built-in player for tests, soak runs and demos. It plays as a person would,
// through the touch rig's named controls and clicks on the UI only, deciding from what the scene
// shows; it never changes the game's state itself.
//
// In the hub it continues the stored game from the main menu when it can, else starts a new one;
// in the shops the spawn room opens it buys a skill level and a weapon it can pay for (a seeded
// choice), puts the weapon in a loadout slot, closes the shops and walks into the hub's portal,
// choosing the first floor when the portal asks. On a floor it walks its room along the
// navigation mesh; while the room fights it turns toward the nearest enemy it can see and fires
// while its aim is on it, strafing all the while and backing off from whatever comes close; when
// the room is quiet it picks up what it needs (health when hurt, rounds when low, anything close
// by), then heads for an open portal in the room, else through a linked door toward the nearest
// room it has not been in. When the game offers a reward for an advert it takes it, and closes
// the notice if the advert fails. After a death the game takes it back to the hub, where it
// shops again; the run ends there, at the hub's portal.
//
// It tells only what it saw happen: a purchase when the orbs or the level shown changed, an empty
// armoury only when no weapon it carries has a round loaded. It watches for headway in every mode (an
// enemy hurt or killed, a room entered, a floor begun, a click taken, a pickup used) and calls the
// run stuck when a minute of play passes without any. It keeps to the same choices for the same
// run, so a seeded run replays; the little randomness it uses to work itself loose when stuck
// comes from its own seeded source.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/random/random.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {
class Area;
class SlidingDoor;
}  // namespace game

namespace app {

class Autopilot {
public:
  // `stopAtFloor`: the run is over once the floor shown as that number ("FLOOR 2") begins.
  explicit Autopilot(uint64_t seed, std::optional<int> stopAtFloor = std::nullopt);

  // Looks at the scene and gives the rig (and the UI) this frame's input; call before the frame.
  void GiveFrame(engine::World& world, engine::Vector2 screenSize);
  // The run is over: the ending reached, the floor to stop at begun, back in the hub after a
  // death, every weapon empty, stuck or no way on.
  bool finished() const { return finished_; }
  // The run ended because it could not go on: stuck (no headway for a minute) or no way on.
  bool stuck() const { return stuck_; }
  // What happened since the last call, one line each ("frame 5120: FLOOR 2 begins in \"Floor 2\"").
  std::vector<std::string> TakeNews();

private:
  struct Room {
    engine::Ref<engine::GameObject> object;
    engine::Ref<game::Area> encounter;
    engine::Vector3 lo{0, 0, 0}, hi{0, 0, 0};  // the encounter's volume
    bool Contains(engine::Vector3 p) const;
  };

  // --- the hub -------------------------------------------------------------------------------
  void PlayHub(engine::World& world, engine::Vector2 screenSize);
  void ShopForSkill(engine::World& world, engine::Vector2 screenSize);
  void ShopForWeapon(engine::World& world, engine::Vector2 screenSize);
  // Clicks the UI button at that object path when it is shown; false when it is not, or when the
  // click did not reach it.
  bool Click(engine::World& world, const std::string& path, engine::Vector2 screenSize);

  void Say(std::string line);
  void Finish(std::string why);
  // Ends the run as one that cannot go on.
  void GiveUp(std::string why);
  // Headway: the stuck watch starts again.
  void Advance() { lastAdvanceFrame_ = frame_; }
  // Any enemy hurt or killed since the last frame counts as headway.
  void WatchEnemies(engine::World& world);
  // Shown dialogs that stop the game: the offering is taken, a failure notice closed.
  bool AnswerDialogs(engine::World& world, engine::Vector2 screenSize);
  // Back in the hub after a death: the shops are worked again.
  void ReturnToHub();
  // A pickup worth the walk in the room, or none.
  engine::GameObject* WantedPickup(engine::World& world, int room);
  // Some weapon carried can fire: units in its bank, or endless rounds.
  bool CanFire(engine::World& world) const;
  void ReadFloor(engine::World& world);
  // Tells when a boss fight starts and when its boss falls.
  void WatchBoss(int room);
  int RoomAt(engine::Vector3 position) const;
  int RoomOf(const engine::GameObject& object) const;
  // The room a door leads to, or -1.
  int RoomBeyond(const game::SlidingDoor& door) const;
  std::vector<game::SlidingDoor*> WaysOut(int room) const;
  // The first door on the shortest way to a room not yet entered (or to one whose portal is open).
  game::SlidingDoor* NextDoor(engine::World& world, int room) const;
  engine::GameObject* OpenPortalIn(engine::World& world, int room) const;
  // How far across its opening (metres, in the door's frame) the bot walks through a door.
  float DoorLane(engine::World& world, const game::SlidingDoor& door);

  // True while the room fights (enemies left, or a wave to come).
  bool Fight(engine::World& world, int room);
  bool FightFrame(engine::World& world, int room);
  // While it shoots: sideways to its target, and away from an enemy that comes too close.
  void Dodge(engine::World& world, int room, const std::vector<engine::GameObject*>& enemies, engine::Vector3 target);
  void Explore(engine::World& world, int room);
  // Walks toward `target`: along the navigation mesh, or straight when `direct`.
  void WalkTo(engine::World& world, engine::Vector3 target, bool direct, bool face);
  void Look(engine::World& world, float yaw, float pitch);
  void Release(engine::World& world);

  engine::Random random_;
  std::optional<int> stopAtFloor_;
  bool finished_ = false;
  std::vector<std::string> news_;
  uint64_t frame_ = 0;

  // The floor as read when it loaded.
  engine::Ref<engine::GameObject> roomsRoot_;
  std::string sceneName_;
  std::vector<Room> rooms_;
  std::set<int> entered_;
  std::set<int> bossFought_, bossBeaten_;
  int lastRoom_ = -1;
  bool wasOnFloor_ = false;
  uint64_t menuClickedAt_ = 0;
  uint64_t hubArrivedAt_ = 0;    // the frame the hub last loaded for the bot
  bool dialogAnswered_ = false;  // the dialog on show has had its click
  uint64_t dialogClickedAt_ = 0;
  std::string doing_;            // what it is about, for the stuck line
  uint64_t nextClickAt_ = 0;     // a click waits for the last one's panels to show
  uint64_t hubPatience_ = 600;   // frames the hub may keep the bot after its menu click
  bool shoppedForSkill_ = false;
  bool shoppedForWeapon_ = false;
  bool placedWeapon_ = false;
  std::string weaponWanted_;     // the page of the weapon it chose to buy
  bool diedReported_ = false;
  bool died_ = false;             // the player died this run: the hub is where it ends
  bool stuck_ = false;
  uint64_t lastAdvanceFrame_ = 0;
  std::map<const engine::GameObject*, float> enemyHealthSeen_;  // keys are only compared
  // A purchase clicked and not yet seen in the shop's counters.
  std::string buyingSkill_;
  int orbsBeforeBuying_ = -1;
  int levelBeforeBuying_ = -1;
  int orbsBeforeWeapon_ = -1;
  // Pickups it has gone for: each is tried once.
  std::set<const engine::GameObject*> pickupsTried_;
  std::map<const game::SlidingDoor*, float> doorLanes_;  // keys are only compared
  engine::Ref<engine::GameObject> pickupTarget_;
  uint64_t pickupSince_ = 0;
  bool pickupTargetSeen_ = false;  // a pickup was its target last frame
  std::string pickupName_;
  float pickupDistance_ = 1e9f;

  // Walking.
  engine::NavMeshPath path_;
  engine::Vector3 pathTarget_{0, 0, 0};
  uint64_t pathPlannedAt_ = 0;
  engine::Vector3 lastProgressAt_{0, 0, 0};
  uint64_t lastProgressFrame_ = 0;
  uint64_t unstickUntil_ = 0;
  engine::Vector2 unstickMove_{0, 0};
  engine::Ref<game::SlidingDoor> goingThrough_;
  uint64_t stuckSince_ = 0;
  uint64_t emptySince_ = 0;
  float strafeSign_ = 1;
  engine::Vector3 lastDodge_{0, 0, 0};
  uint64_t strafeTurnAt_ = 0;
};

}  // namespace app

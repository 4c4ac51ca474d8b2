#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_hit_test.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "framework/damage/damage_handler.h"
#include "framework/damage/player_damage_handler.h"
#include "framework/input/player_input.h"
#include "framework/inventory/inventory.h"
#include "framework/player/first_person_camera.h"
#include "framework/player/local_player.h"
#include "framework/weapons/effect_bullet.h"
#include "game/dungeon/sliding_door.h"
#include "game/encounters/area.h"
#include "game/encounters/boss_damage_handler.h"
#include "game/encounters/boss_fight_initialize.h"
#include "game/encounters/enemy_damage_handler.h"
#include "game/encounters/lava_damage.h"
#include "game/flow/game_manager.h"
#include "game/flow/portal.h"
#include "game/flow/scene_names.h"
#include "game/loot/pickup.h"
#include "rig/controls.h"

namespace app {

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kRadToDeg = 57.29578f;
constexpr uint64_t kReplanFrames = 30;
constexpr uint64_t kStuckFrames = 120;
constexpr uint64_t kNoWayOnFrames = 60 * 30;
// A minute of play without headway of any kind: the run is stuck.
constexpr uint64_t kStuckWatchFrames = 60 * 60;
// How long it goes for one pickup before it gives that one up.
constexpr uint64_t kPickupPatienceFrames = 60 * 8;
// Health below this share of the most sends it to a health pack; rounds below this share of the
// bank, to an ammunition box; anything else lying this close is taken on the way.
constexpr float kHurtShare = 0.7f;
constexpr float kLowRoundsShare = 0.5f;
constexpr float kTakeWhenNear = 5.0f;
// How far the bot keeps from the enemy nearest to it while it shoots, and from a boss.
constexpr float kKeepAway = 4.5f;
constexpr float kKeepAwayFromBoss = 6.5f;

// Brings an angle into -180 to 180, so a difference of headings gives the short way round. fmod
// keeps the sign and leaves less than a full turn, so one correction is enough: 350 becomes -10
// and -270 becomes 90.
float SignedAngle(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a > 180) a -= 360;
  if (a < -180) a += 360;
  return a;
}

// Distance over the ground. Height is left out because the player's position sits about a metre
// above the floor, while doors and path corners may lie on it.
float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

Vector3 BoundsCentre(const GameObject& object) {
  if (auto* collider = object.GetComponent<engine::Collider>()) {
    Vector3 lo, hi;
    collider->GetBounds(lo, hi);
    return (lo + hi) * 0.5f;
  }
  return object.transform().position() + Vector3(0, 1, 0);
}

}  // namespace

// The floor of the box is lowered by 1, so someone standing slightly below the encounter's volume
// still counts as inside. A room whose area has no collider keeps both corners at zero and matches
// practically nothing.
bool Autopilot::Room::Contains(Vector3 p) const {
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y - 1 && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

Autopilot::Autopilot(uint64_t seed, std::optional<int> stopAtFloor) : random_(seed ^ 0xA070'9170ull), stopAtFloor_(stopAtFloor) {}

// The exchange leaves news_ empty, so each line is handed out once.
std::vector<std::string> Autopilot::TakeNews() { return std::exchange(news_, {}); }

// Whatever is worth telling is headway too: a click that changed a screen, a room, a floor.
void Autopilot::Say(std::string line) {
  news_.push_back("frame " + std::to_string(frame_) + ": " + std::move(line));
  Advance();
}

// Only the first reason is told. finished_ is never cleared, and from the next frame on GiveFrame
// does no more than release the controls.
void Autopilot::Finish(std::string why) {
  if (finished_) return;
  Say(std::move(why));
  finished_ = true;
}

void Autopilot::GiveUp(std::string why) {
  if (finished_) return;
  stuck_ = true;
  Finish(std::move(why));
}

// Called wherever the bot gives up a frame, so that a walk or a held trigger from an earlier frame
// is not left on.
void Autopilot::Release(engine::World& world) {
  rig::Controls& rig = rig::Controls::Of(world);
  rig.SetAxis("Horizontal", 0);
  rig.SetAxis("Vertical", 0);
  if (rig.GetButton("Attack")) rig.ReleaseButton("Attack");
}

void Autopilot::GiveFrame(engine::World& world, engine::Vector2 screenSize) {
  ++frame_;
  if (finished_) {
    Release(world);
    return;
  }
  if (frame_ > lastAdvanceFrame_ + kStuckWatchFrames) {
    GiveUp("the run is stuck: no headway for " + std::to_string(kStuckWatchFrames / 60) + " s of play " +
           (doing_.empty() ? std::string("after the start") : doing_));
    Release(world);
    return;
  }
  const std::string& scene = world.activeScene().name;
  if (scene == game::kEndingScene) {
    Finish("the run is over: the ending is reached");
    return;
  }
  if (scene == game::kSpawnRoom) {
    if (wasOnFloor_) {
      if (!died_) {
        Finish("the run is over: back in the hub");
        return;
      }
      ReturnToHub();
    }
    doing_ = "in the hub";
    PlayHub(world, screenSize);
    return;
  }
  // A dialog that stops the game comes before anything else a player does.
  if (AnswerDialogs(world, screenSize)) {
    Release(world);
    return;
  }

  fw::LocalPlayer* player = fw::LocalPlayer::Of(world);
  GameObject* rooms = world.Find("Rooms");
  GameObject* loading = world.Find("LoadingScreen");
  if (!player || !player->gameObject().activeInHierarchy() || !rooms || (loading && loading->activeInHierarchy())) {
    Release(world);
    return;
  }
  if (rooms != roomsRoot_.get()) {
    // The player is put in the starting room as the floor's first frame runs: look from the next.
    ReadFloor(world);
    Release(world);
    return;
  }
  if (player->isDead()) {
    if (!diedReported_) {
      Say("the player dies" + (lastRoom_ >= 0 ? " in " + rooms_[static_cast<size_t>(lastRoom_)].object->name() : std::string()));
      Advance();
    }
    diedReported_ = true;
    died_ = true;
    doing_ = "after the death";
    Release(world);
    return;
  }
  WatchEnemies(world);

  const int room = RoomAt(player->position());
  if (room >= 0 && room != lastRoom_) {
    if (!entered_.count(room)) {
      const fw::PlayerDamageHandler* body = player->damageHandler();
      Say("enters " + rooms_[static_cast<size_t>(room)].object->name() + " with " +
          std::to_string(static_cast<int>(std::ceil(player->health()))) + " health and " +
          std::to_string(static_cast<int>(std::ceil(body ? body->armor : 0))) + " armour");
    }
    if (!entered_.count(room)) Advance();
    entered_.insert(room);
    lastRoom_ = room;
    goingThrough_ = nullptr;
    path_.corners.clear();
    stuckSince_ = frame_;
  }
  if (lastRoom_ < 0) {
    Release(world);
    return;
  }
  WatchBoss(lastRoom_);
  const std::string& here = rooms_[static_cast<size_t>(lastRoom_)].object->name();
  if (Fight(world, lastRoom_)) {
    doing_ = "fighting in " + here;
  } else {
    doing_ = "on the way on from " + here;
    Explore(world, lastRoom_);
  }
}

void Autopilot::WatchEnemies(engine::World& world) {
  std::vector<GameObject*> enemies;
  world.FindGameObjectsWithTag("Enemy", enemies);
  std::map<const GameObject*, float> seen;
  for (GameObject* enemy : enemies) {
    const auto* health = enemy->GetComponent<game::EnemyDamageHandler>();
    if (!health) continue;
    const float now = health->isDead ? 0 : health->currentHealth;
    if (auto was = enemyHealthSeen_.find(enemy); was != enemyHealthSeen_.end() && now < was->second) Advance();
    seen[enemy] = now;
  }
  enemyHealthSeen_ = std::move(seen);
}

bool Autopilot::AnswerDialogs(engine::World& world, engine::Vector2 screenSize) {
  // The offering: its watch button; a failed advert's notice and a rune's description: their close
  // buttons. Each stops the game until it is answered.
  struct Dialog {
    const char* panel;
    const char* button;
    const char* said;
  };
  static const Dialog kDialogs[] = {
      {"HUD/OfferingMenu", "HUD/OfferingMenu/Watch", "takes the offering"},
      {"HUD/RewardFailed", "HUD/RewardFailed/Close", "closes the notice that the advert failed"},
      {"HUD/RuneDescription", "HUD/RuneDescription/Close", "closes the rune's description"},
      {"HUD/PlayMenus/GamePlayTutorial/PortalTutorial", "HUD/PlayMenus/GamePlayTutorial/PortalTutorial/Close",
       "closes the portal's explanation"},
      {"HUD/PlayMenus/PauseMenu", "HUD/PlayMenus/PauseMenu/Panel/Resume", "resumes the paused game"},
  };
  for (const Dialog& dialog : kDialogs) {
    GameObject* panel = world.Find(dialog.panel);
    if (!panel) continue;
    // A dialog still shown a second after its click gets another (the click may have come too soon).
    if (frame_ < nextClickAt_ || (dialogAnswered_ && frame_ < dialogClickedAt_ + 60)) return true;
    std::string line = dialog.said;
    if (engine::Transform* words = panel->transform().Find("Text")) {
      if (const auto* text = words->gameObject().GetComponent<engine::Text>(); text && !text->text.empty()) {
        line += ": \"" + text->text + "\"";
      }
    }
    if (Click(world, dialog.button, screenSize)) {
      if (!dialogAnswered_) Say(line);
      dialogAnswered_ = true;
      dialogClickedAt_ = frame_;
    } else {
      doing_ = std::string("before ") + panel->name() + ", whose button takes no click";
    }
    return true;
  }
  dialogAnswered_ = false;
  return false;
}

bool Autopilot::CanFire(engine::World& world) const {
  const fw::LocalPlayer* player = fw::LocalPlayer::Of(world);
  fw::Inventory* inventory = player ? player->inventory() : nullptr;
  if (!inventory) return true;
  if (const game::GameManager* manager = game::GameManager::instance(); manager && manager->hasInfiniteAmmoOnFloor) return true;
  const std::vector<fw::ItemInstance*> banks = inventory->UnitBanks();
  if (banks.empty()) return true;
  // Only loaded rounds fire (the laser pistol's endless bank keeps its count).
  for (const fw::ItemInstance* bank : banks) {
    if (bank->count > 0) return true;
  }
  return false;
}

GameObject* Autopilot::WantedPickup(engine::World& world, int room) {
  const fw::LocalPlayer& player = *fw::LocalPlayer::Of(world);
  const Room& here = rooms_[static_cast<size_t>(room)];
  const bool hurt = player.health() < kHurtShare * player.maxHealth();
  const int capacity = player.currentWeaponMaxAmmoCount();
  const bool lowOnRounds = !CanFire(world) || (capacity > 0 &&
                                               static_cast<float>(player.currentWeaponAmmoCount()) < kLowRoundsShare * static_cast<float>(capacity));
  std::vector<GameObject*> lying;
  world.FindGameObjectsWithTag("Pickup", lying);
  GameObject* best = nullptr;
  float bestDistance = 1e9f;
  for (GameObject* object : lying) {
    const auto* pickup = object->GetComponent<game::Pickup>();
    if (!pickup || pickup->usedUp() || pickupsTried_.count(object)) continue;
    const Vector3 at = object->transform().position();
    if (!here.Contains(at + Vector3(0, 0.5f, 0))) continue;
    const float distance = Flat(at, player.position());
    bool wanted = distance < kTakeWhenNear;
    switch (pickup->pickupType) {
      case game::PickupType::SmallHealth:
      case game::PickupType::BigHealth: wanted = hurt; break;
      case game::PickupType::SmallAmmoBox:
      case game::PickupType::BigAmmoBox: wanted = wanted || lowOnRounds; break;
      default: break;
    }
    if (wanted && distance < bestDistance) {
      best = object;
      bestDistance = distance;
    }
  }
  return best;
}

// Needs a valid room index. A room whose encounter is not a boss fight fails the cast and is
// passed over. The two sets hold each message to once per room and floor, and a boss object that
// is gone counts as fallen.
void Autopilot::WatchBoss(int room) {
  auto* fight = dynamic_cast<game::BossFightInitialize*>(rooms_[static_cast<size_t>(room)].encounter.get());
  if (!fight || !fight->fighting()) return;
  const game::EnemyDamageHandler* boss = fight->bossHealth.get();
  if (!bossFought_.count(room)) {
    bossFought_.insert(room);
    Say("fights " + (boss ? boss->gameObject().name() : std::string("the boss")) + " in " + rooms_[static_cast<size_t>(room)].object->name());
  }
  if ((!boss || boss->isDead) && !bossBeaten_.count(room)) {
    bossBeaten_.insert(room);
    Say("the boss of " + rooms_[static_cast<size_t>(room)].object->name() + " falls");
  }
}

void Autopilot::ReadFloor(engine::World& world) {
  roomsRoot_ = world.Find("Rooms");
  sceneName_ = world.activeScene().name;
  rooms_.clear();
  entered_.clear();
  bossFought_.clear();
  bossBeaten_.clear();
  lastRoom_ = -1;
  goingThrough_ = nullptr;
  path_.corners.clear();
  wasOnFloor_ = true;
  stuckSince_ = frame_;
  pickupsTried_.clear();
  doorLanes_.clear();
  diedReported_ = false;  // a floor replayed by the one-up rune is played alive
  pickupTarget_ = nullptr;
  enemyHealthSeen_.clear();
  Advance();
  for (const char* group : {"Rooms", "FinalRooms", "BossRooms"}) {
    GameObject* parent = world.Find(group);
    if (!parent) continue;
    for (engine::Transform* child : parent->transform().children()) {
      Room r;
      r.object = &child->gameObject();
      game::Area* area = child->gameObject().GetComponentInChildren<game::Area>();
      if (!area) continue;
      r.encounter = area;
      if (auto* volume = area->GetComponent<engine::Collider>()) volume->GetBounds(r.lo, r.hi);
      rooms_.push_back(std::move(r));
    }
  }
  game::GameManager* manager = game::GameManager::instance();
  const int shown = manager ? manager->currentFloorIndex + 1 : 0;
  Say("FLOOR " + std::to_string(shown) + " begins in \"" + sceneName_ + "\"");
  if (stopAtFloor_ && shown == *stopAtFloor_) Finish("the run is over: FLOOR " + std::to_string(shown) + " is reached");
  // Nowhere to walk: no room to enter, no door, no portal.
  if (rooms_.empty()) GiveUp("no way on: the floor has no rooms");
}

int Autopilot::RoomAt(Vector3 position) const {
  for (size_t i = 0; i < rooms_.size(); ++i) {
    if (rooms_[i].Contains(position)) return static_cast<int>(i);
  }
  return -1;
}

// Goes by the object tree and not by position, so it also places a door's destination that lies
// outside the encounter's volume.
int Autopilot::RoomOf(const GameObject& object) const {
  for (size_t i = 0; i < rooms_.size(); ++i) {
    if (object.transform().IsChildOf(rooms_[i].object->transform())) return static_cast<int>(i);
  }
  return -1;
}

int Autopilot::RoomBeyond(const game::SlidingDoor& door) const {
  return door.teleportDestination ? RoomOf(door.teleportDestination->gameObject()) : -1;
}

std::vector<game::SlidingDoor*> Autopilot::WaysOut(int room) const {
  std::vector<game::SlidingDoor*> doors;
  rooms_[static_cast<size_t>(room)].object->GetComponentsInChildren<game::SlidingDoor>(doors);
  doors.erase(std::remove_if(doors.begin(), doors.end(), [](game::SlidingDoor* d) { return !d->teleportDestination; }),
              doors.end());
  return doors;
}

GameObject* Autopilot::OpenPortalIn(engine::World& world, int room) const {
  GameObject* found = nullptr;
  const Room& r = rooms_[static_cast<size_t>(room)];
  // The floor's portal is moved into its final room; a boss room holds its own.
  if (GameObject* portal = world.Find("Portal"); portal && portal->GetComponent<game::Portal>() && r.Contains(portal->transform().position() + Vector3(0, 1, 0))) {
    found = portal;
  }
  if (!found) {
    std::vector<game::Portal*> portals;
    r.object->GetComponentsInChildren<game::Portal>(portals);
    if (!portals.empty()) found = &portals.front()->gameObject();
  }
  if (found) {
    auto* volume = found->GetComponent<engine::Collider>();
    if (!volume || !volume->enabled()) return nullptr;  // a portal that has fired
  }
  return found;
}

// Gives the first door to take from this room, or null when no such room can be reached. With
// rooms 0 and 1 entered and 2 new, linked in a row, the search from 0 stops at 2, steps back to 1,
// whose predecessor is 0, and returns the door from 0 to 1.
game::SlidingDoor* Autopilot::NextDoor(engine::World& world, int room) const {
  // Breadth first over the rooms the doors link, to the nearest room not yet entered or with an
  // open portal.
  std::map<int, std::pair<int, game::SlidingDoor*>> cameFrom;  // room -> (previous room, door taken there)
  std::deque<int> queue{room};
  cameFrom[room] = {-1, nullptr};
  while (!queue.empty()) {
    const int at = queue.front();
    queue.pop_front();
    if (at != room && (!entered_.count(at) || OpenPortalIn(world, at))) {
      int step = at;
      while (cameFrom[step].first != room) step = cameFrom[step].first;
      return cameFrom[step].second;
    }
    for (game::SlidingDoor* door : WaysOut(at)) {
      const int next = RoomBeyond(*door);
      // cameFrom doubles as the list of rooms already seen. Without this test, doors that lead
      // back would keep the queue from ever running dry.
      if (next < 0 || cameFrom.count(next)) continue;
      cameFrom[next] = {at, door};
      queue.push_back(next);
    }
  }
  return nullptr;
}

bool Autopilot::Fight(engine::World& world, int room) {
  const bool fought = FightFrame(world, room);
  // Time spent fighting is no sign of being stuck.
  if (fought) stuckSince_ = frame_;
  return fought;
}

bool Autopilot::FightFrame(engine::World& world, int room) {
  game::GameManager* manager = game::GameManager::instance();
  std::vector<GameObject*> enemies;
  world.FindGameObjectsWithTag("Enemy", enemies);
  fw::LocalPlayer& player = *fw::LocalPlayer::Of(world);
  const Vector3 eye = player.camera() ? player.camera()->position() : player.position();
  const int mask = fw::BulletBlockerMask(world);
  GameObject* best = nullptr;
  bool bestSeen = false;
  float bestDistance = 1e9f;  // while choosing: how soon it falls; then its distance
  for (GameObject* enemy : enemies) {
    auto* health = enemy->GetComponent<game::EnemyDamageHandler>();
    if (!health || health->isDead || !rooms_[static_cast<size_t>(room)].Contains(enemy->transform().position() + Vector3(0, 0.5f, 0))) continue;
    const Vector3 at = BoundsCentre(*enemy);
    engine::RaycastHit hit;
    const bool seen = engine::Physics::Raycast(world, eye, at - eye, hit, engine::math::Distance(eye, at) + 1, mask) &&
                      hit.collider && fw::DamageHandler::Of(*hit.collider) == health;
    const float distance = engine::math::Distance(eye, at);
    // Of those in sight, the one nearest to falling (a wounded enemy, or a near one): each kill
    // takes a share of the room's fire away.
    const float urgency = distance * (0.25f + 0.75f * std::clamp(health->currentHealth / std::max(1.0f, health->maxHealth), 0.0f, 1.0f));
    if ((seen && !bestSeen) || (seen == bestSeen && urgency < bestDistance)) {
      best = enemy;
      bestSeen = seen;
      bestDistance = urgency;
    }
  }
  if (best) bestDistance = engine::math::Distance(eye, BoundsCentre(*best));
  rig::Controls& rig = rig::Controls::Of(world);
  if (!best) {
    // Between waves the room still fights: stand and wait.
    if (manager && manager->inCombat()) {
      Release(world);
      return true;
    }
    return false;
  }
  // No weapon carried can fire: rounds lying in the room are the way on, else the run is over.
  if (CanFire(world)) {
    emptySince_ = frame_;
  } else {
    if (GameObject* rounds = WantedPickup(world, room)) {
      emptySince_ = frame_;
      WalkTo(world, rounds->transform().position(), false, true);
      return true;
    }
    if (frame_ > emptySince_ + 300) {
      Finish("the run is over: every weapon is empty with enemies left in " + rooms_[static_cast<size_t>(room)].object->name());
      return true;
    }
  }
  const Vector3 at = BoundsCentre(*best);
  const Vector3 to = at - eye;
  const float yaw = std::atan2(to.x, to.z) * kRadToDeg;
  const float pitch = std::atan2(-to.y, std::hypot(to.x, to.z)) * kRadToDeg;
  Look(world, yaw, pitch);
  const engine::Vector2 view = player.rotation();
  const float off = std::hypot(SignedAngle(yaw - view.y), pitch - view.x);
  const float tolerance = std::max(2.0f, std::atan2(0.3f, bestDistance) * kRadToDeg);
  const bool onTarget = bestSeen && off < tolerance;
  // With the auto-fire scheme the fire button is not shown: the game fires while the aim is on an
  // enemy, so the aim is all a player gives.
  GameObject* fireButton = world.Find("Button-Fire");
  const bool autoFire = !fireButton && player.currentWeaponIndex() > 0;
  const bool wantFire = onTarget && !autoFire;
  if (wantFire && !rig.GetButton("Attack")) rig.PressButton("Attack");
  if (!wantFire && rig.GetButton("Attack")) rig.ReleaseButton("Attack");
  if (!bestSeen || bestDistance > 14) {
    WalkTo(world, best->transform().position(), false, false);
  } else {
    Dodge(world, room, enemies, best->transform().position());
  }
  return true;
}

// Moves the feet only; the aim stays with Look, so the chosen world direction has to be turned
// into axes relative to the view at the end.
void Autopilot::Dodge(engine::World& world, int room, const std::vector<GameObject*>& enemies, Vector3 target) {
  fw::LocalPlayer& player = *fw::LocalPlayer::Of(world);
  const Vector3 at = player.position();
  const Vector3 feet = at - Vector3(0, 1, 0);
  const Room& here = rooms_[static_cast<size_t>(room)];
  // Who might strike next: the enemies near enough to matter, a boss reaching farther than the rest.
  struct Threat {
    Vector3 at;
    float keepAway;
  };
  std::vector<Threat> threats;
  for (GameObject* enemy : enemies) {
    auto* health = enemy->GetComponent<game::EnemyDamageHandler>();
    if (!health || health->isDead || !here.Contains(enemy->transform().position() + Vector3(0, 0.5f, 0))) continue;
    // Leaving these out cannot change the result: a step of 1.5 from beyond 10 still ends more
    // than 8.5 away, outside even the boss's 6.5.
    if (Flat(enemy->transform().position(), at) > 10) continue;
    threats.push_back({enemy->transform().position(), enemy->GetComponent<game::BossDamageHandler>() ? kKeepAwayFromBoss : kKeepAway});
  }
  struct Box {
    Vector3 lo, hi;
  };
  std::vector<Box> lava;
  std::vector<game::LavaDamage*> pools;
  here.object->GetComponentsInChildren<game::LavaDamage>(pools);
  for (game::LavaDamage* pool : pools) {
    if (auto* volume = pool->GetComponent<engine::Collider>()) {
      Box b;
      volume->GetBounds(b.lo, b.hi);
      lava.push_back(b);
    }
  }
  // Sideways to the target, turning about now and then.
  if (frame_ >= strafeTurnAt_) {
    strafeSign_ = -strafeSign_;
    // The integer range leaves out its upper end, so a side is kept for 50 to 129 frames.
    strafeTurnAt_ = frame_ + static_cast<uint64_t>(random_.Range(50, 130));
  }
  Vector3 toTarget(target.x - at.x, 0, target.z - at.z);
  const float targetDistance = std::hypot(toTarget.x, toTarget.z);
  // Standing on the target gives no direction, and dividing by that length would spoil every
  // score, so +z stands in.
  toTarget = targetDistance > 1e-3f ? toTarget * (1 / targetDistance) : Vector3(0, 0, 1);
  const Vector3 strafe = Vector3(toTarget.z, 0, -toTarget.x) * strafeSign_;

  // Of a ring of steps, the one that keeps farthest from the threats, on the walkable floor and
  // out of the lava, keeps the target at a shooting distance and goes on the way it was going.
  engine::NavMesh& mesh = engine::NavMesh::Of(world);
  // Stays zero when no step qualifies, and the player then stands still.
  Vector3 best(0, 0, 0);
  float bestScore = -1e9f;
  for (int i = 0; i < 16; ++i) {
    const float angle = static_cast<float>(i) * 6.2831853f / 16;
    const Vector3 step(std::sin(angle), 0, std::cos(angle));
    const Vector3 to = feet + step * 1.5f;
    engine::NavMeshHit hit;
    // The height limit rejects a spot on another level that happens to lie close by.
    if (!mesh.SamplePosition(to, 0.3f, hit) || std::abs(hit.position.y - feet.y) > 0.6f) continue;
    bool burns = false;
    for (const Box& b : lava) {
      burns = burns || (to.x > b.lo.x - 0.8f && to.x < b.hi.x + 0.8f && to.z > b.lo.z - 0.8f && to.z < b.hi.z + 0.8f);
    }
    if (burns) continue;
    // Strafing adds at most 1 and keeping the last direction at most 0.5, so the threat terms
    // below outweigh them at close range. With an ordinary enemy at 3, a step straight away to 4.5
    // gains 3, while one straight toward it to 1.5 loses about 2.7 for closeness and another 3 for
    // the approach.
    float score = glm::dot(step, strafe) + 0.5f * glm::dot(step, lastDodge_);
    for (const Threat& t : threats) {
      const float now = Flat(at, t.at), then = Flat(to, t.at);
      if (then < t.keepAway) score -= 4 * (t.keepAway - then) / t.keepAway;
      if (now < t.keepAway) score += 2 * (then - now);
    }
    const float then = Flat(to, target);
    // Beyond 11 each further unit costs a point, which holds the target short of the 14 at which
    // FightFrame gives up dodging and walks.
    if (then > 11) score -= (then - 11);
    if (score > bestScore) {
      bestScore = score;
      best = step;
    }
  }
  lastDodge_ = best;
  const float yaw = player.rotation().y / kRadToDeg;
  const Vector3 forward(std::sin(yaw), 0, std::cos(yaw));
  const Vector3 right(std::cos(yaw), 0, -std::sin(yaw));
  rig::Controls& rig = rig::Controls::Of(world);
  rig.SetAxis("Horizontal", glm::dot(best, right));
  rig.SetAxis("Vertical", glm::dot(best, forward));
}

void Autopilot::Explore(engine::World& world, int room) {
  rig::Controls& rig = rig::Controls::Of(world);
  if (rig.GetButton("Attack")) rig.ReleaseButton("Attack");
  fw::LocalPlayer& self = *fw::LocalPlayer::Of(world);
  // What lies in the room and is worth having, one pickup at a time, each tried once.
  const auto* pickup = pickupTarget_ ? pickupTarget_->GetComponent<game::Pickup>() : nullptr;
  if (pickupTargetSeen_ && (!pickup || pickup->usedUp()) && pickupDistance_ < 2) {
    // Used up, or gone, just as the bot reached it.
    Say("picks up " + pickupName_);
    Advance();
  }
  if (pickupTarget_ && (!pickup || pickup->usedUp() || frame_ > pickupSince_ + kPickupPatienceFrames)) {
    pickupsTried_.insert(pickupTarget_.get());
  }
  if (!pickup || pickup->usedUp() || pickupsTried_.count(pickupTarget_.get())) pickupTarget_ = nullptr;
  if (!pickupTarget_ && !goingThrough_) {
    if (GameObject* wanted = WantedPickup(world, room)) {
      pickupTarget_ = wanted;
      pickupSince_ = frame_;
    }
  }
  pickupTargetSeen_ = bool(pickupTarget_);
  if (pickupTarget_) {
    pickupName_ = pickupTarget_->name();
    const Vector3 at = pickupTarget_->transform().position();
    pickupDistance_ = Flat(self.position(), at);
    // One it stands on without taking (the player has no use for it yet) is left lying.
    if (pickupDistance_ < 0.3f) pickupsTried_.insert(pickupTarget_.get());
    WalkTo(world, at, pickupDistance_ < 1.5f, true);
    return;
  }
  if (GameObject* portal = OpenPortalIn(world, room)) {
    goingThrough_ = nullptr;
    WalkTo(world, portal->transform().position(), Flat(fw::LocalPlayer::Of(world)->position(), portal->transform().position()) < 1.5f, true);
    return;
  }
  game::SlidingDoor* door = goingThrough_ ? goingThrough_.get() : NextDoor(world, room);
  if (!door) {
    // Every room entered and no portal open here: a portal may yet open, so it waits a while.
    Release(world);
    if (frame_ - stuckSince_ > kNoWayOnFrames) GiveUp("no way on from " + rooms_[static_cast<size_t>(room)].object->name());
    return;
  }
  const engine::Transform& t = door->transform();
  const float lane = DoorLane(world, *door);
  const Vector3 approach = t.TransformPoint({lane, 0, 2.2f});
  const Vector3 through = t.TransformPoint({lane, 1, -0.9f});
  fw::LocalPlayer& player = *fw::LocalPlayer::Of(world);
  if (!goingThrough_ && Flat(player.position(), approach) < 0.7f) goingThrough_ = door;
  if (goingThrough_) {
    WalkTo(world, through, true, true);
  } else {
    WalkTo(world, approach, false, true);
  }
}

float Autopilot::DoorLane(engine::World& world, const game::SlidingDoor& door) {
  if (auto known = doorLanes_.find(&door); known != doorLanes_.end()) return known->second;
  // Its panels would block every lane: looked at again once they are open.
  if (door.currentState != game::DoorStates::Open) return 0;
  // A brazier or a tomb may stand before a doorway: of a few lanes across the opening, the first
  // with a clear walk from in front of the door to its far side.
  const engine::Transform& t = door.transform();
  const int mask = world.project().GetMask({"Ground", "Default"});
  engine::NavMesh& mesh = engine::NavMesh::Of(world);
  float chosen = 0;
  for (float lane : {0.0f, 0.6f, -0.6f, 1.0f, -1.0f}) {
    const Vector3 from = t.TransformPoint({lane, 0.6f, 2.2f});
    const Vector3 to = t.TransformPoint({lane, 0.6f, -0.9f});
    engine::NavMeshHit onFloor;
    if (!mesh.SamplePosition(t.TransformPoint({lane, 0, 2.2f}), 0.3f, onFloor)) continue;
    engine::Collider* touching[1];
    if (engine::Physics::OverlapSphere(world, from, 0.35f, touching, 1, mask, engine::QueryTriggers::Ignore) > 0) continue;
    engine::RaycastHit hit;
    if (engine::Physics::SphereCast(world, from, 0.35f, to - from, hit, engine::math::Distance(from, to), mask,
                                    engine::QueryTriggers::Ignore)) {
      continue;
    }
    chosen = lane;
    break;
  }
  doorLanes_[&door] = chosen;
  return chosen;
}

void Autopilot::WalkTo(engine::World& world, Vector3 target, bool direct, bool face) {
  fw::LocalPlayer& player = *fw::LocalPlayer::Of(world);
  const Vector3 from = player.position();
  Vector3 next = target;
  if (!direct) {
    // A moving target, such as an enemy, forces a new path as soon as it is more than 0.5 from
    // where the last one led.
    const bool stale = frame_ >= pathPlannedAt_ + kReplanFrames || engine::math::Distance(target, pathTarget_) > 0.5f;
    if (stale || path_.corners.empty()) {
      engine::NavMesh::Of(world).CalculatePath(from, target, path_);
      pathTarget_ = target;
      pathPlannedAt_ = frame_;
    }
    while (!path_.corners.empty() && Flat(path_.corners.front(), from) < 0.4f) path_.corners.erase(path_.corners.begin());
    // With no corners left, or no path found, next is still the target itself and the walk goes
    // straight there.
    if (!path_.corners.empty()) next = path_.corners.front();
  }

  // Work loose when the walk makes no headway.
  if (engine::math::Distance(from, lastProgressAt_) > 0.3f) {
    lastProgressAt_ = from;
    lastProgressFrame_ = frame_;
  } else if (frame_ > lastProgressFrame_ + kStuckFrames && frame_ >= unstickUntil_) {
    const float angle = random_.Range(0.0f, 6.2831853f);
    // Used directly as axis values, so the shove is relative to the view. It lasts 40 frames, and
    // the fresh progress mark keeps the next one from following at once.
    unstickMove_ = {std::cos(angle), std::sin(angle)};
    unstickUntil_ = frame_ + 40;
    lastProgressFrame_ = frame_;
    path_.corners.clear();
  }

  const float yaw = player.rotation().y / kRadToDeg;
  const Vector3 forward(std::sin(yaw), 0, std::cos(yaw));
  const Vector3 right(std::cos(yaw), 0, -std::sin(yaw));
  Vector3 way(next.x - from.x, 0, next.z - from.z);
  const float length = std::hypot(way.x, way.z);
  rig::Controls& rig = rig::Controls::Of(world);
  if (frame_ < unstickUntil_) {
    rig.SetAxis("Horizontal", unstickMove_.x);
    rig.SetAxis("Vertical", unstickMove_.y);
    return;
  }
  // Practically there: stopping avoids jitter and a division by almost nothing.
  if (length < 0.05f) {
    rig.SetAxis("Horizontal", 0);
    rig.SetAxis("Vertical", 0);
    return;
  }
  way = way * (1 / length);
  rig.SetAxis("Horizontal", glm::dot(way, right));
  rig.SetAxis("Vertical", glm::dot(way, forward));
  if (face) Look(world, std::atan2(way.x, way.z) * kRadToDeg, 5);
}

void Autopilot::Look(engine::World& world, float yaw, float pitch) {
  fw::LocalPlayer& player = *fw::LocalPlayer::Of(world);
  // Works out how far to turn, then divides by the sensitivity so that the turn does not depend on
  // the setting. From 170 to -170 the short way is 20, half of it 10, and at sensitivity 2 the
  // motion is 5. The clamp limits large turns to 12 degrees a frame.
  const engine::Vector2 view = player.rotation();
  engine::Vector2 sensitivity{2, 2};
  if (fw::PlayerInput* input = player.input()) sensitivity = input->mouseLookSensitivity;
  // Half the way each frame: quick, and steady against the look's own acceleration.
  const float turn = std::clamp(SignedAngle(yaw - view.y) * 0.5f, -12.0f, 12.0f);
  const float tilt = std::clamp((pitch - view.x) * 0.5f, -8.0f, 8.0f);
  rig::Controls& rig = rig::Controls::Of(world);
  if (sensitivity.x > 0) rig.AddAxisMotion("Mouse X", turn / sensitivity.x);
  // The sign flips because pitch grows downward while upward mouse motion raises the view.
  if (sensitivity.y > 0) rig.AddAxisMotion("Mouse Y", -tilt / sensitivity.y);
}

}  // namespace app

#include "ClipTable.h"

#include "Music.h"
#include "SoundEffects.h"

namespace synth {

// The last figure is each clip's peak, its level in the mix: the gunshot and the reload are
// the loudest effects, a zombie's attack (the warning of a strike) stands over its other
// sounds, and the music sits well under all of them. The game mixes every channel with
// headroom and limits the sum, so these peaks are levels, not a guard against clipping.
const std::vector<ClipRecipe>& AllClips() {
  static const std::vector<ClipRecipe> clips{
      // the player's weapon and body
      {"SFX/shot", Shot, false, 0.85f},
      {"SFX/reload", Reload, false, 0.9f},
      {"SFX/empty_click", EmptyClick, false, 0.6f},
      {"SFX/hurt", PlayerHurt, false, 0.9f},
      // menus and panels
      {"SFX/click", UiClick, false, 0.5f},
      // doors and bars that open for the player and for enemies
      {"SFX/door_open", DoorOpen, false, 0.9f},
      {"SFX/jail_door_open", JailDoorOpen, false, 0.9f},
      // zombies: pose, attack, damage, death
      {"SFX/zombie_growl", ZombieGrowl, false, 0.7f},
      {"SFX/zombie_attack", ZombieAttack, false, 0.8f},
      {"SFX/zombie_damage", ZombieDamage, false, 0.7f},
      {"SFX/zombie_death", ZombieDeath, false, 0.75f},
      // robots: pose, attack, damage, death, their shot and bullets glancing off them
      {"SFX/robot_beep", RobotBeep, false, 0.75f},
      {"SFX/robot_attack", RobotAttack, false, 0.9f},
      {"SFX/robot_damage", RobotDamage, false, 0.9f},
      {"SFX/robot_death", RobotDeath, false, 0.9f},
      {"SFX/robot_shoot", RobotShoot, false, 0.9f},
      {"SFX/robot_ricochet", RobotRicochet, false, 0.9f},
      // mutants
      {"SFX/mutant_roar", MutantRoar, false, 0.9f},
      {"SFX/mutant_attack", MutantAttack, false, 0.9f},
      {"SFX/mutant_damage", MutantDamage, false, 0.9f},
      {"SFX/mutant_death", MutantDeath, false, 0.9f},
      // bosses
      {"SFX/boss_roar", BossRoar, false, 0.9f},
      {"SFX/boss_attack", BossAttack, false, 0.9f},
      {"SFX/boss_damage", BossDamage, false, 0.9f},
      {"SFX/boss_death", BossDeath, false, 0.9f},
      {"SFX/boss_rise", BossRise, false, 0.85f},
      // the robot's homing projectile in flight, and blasts
      {"SFX/projectile", Projectile, true, 0.6f},
      {"SFX/explosion", Explosion, false, 0.9f},
      // the final boss's capsules: landing and bursting open
      {"SFX/capsule_break", CapsuleBreak, false, 0.9f},
      // the horde elevator: running, its doors, its crash
      {"SFX/elevator", Elevator, true, 0.7f},
      {"SFX/elevator_door", ElevatorDoor, false, 0.9f},
      {"SFX/elevator_crash", ElevatorCrash, false, 0.9f},
      // end of a level
      {"SFX/win", WinJingle, false, 0.9f},
      {"SFX/lose", LoseJingle, false, 0.9f},
      // music loops
      {"Music/menu_theme", MenuTheme, true, 0.6f},
      {"Music/level_theme", LevelTheme, true, 0.6f},
      {"Music/boss_theme", BossTheme, true, 0.6f},
  };
  return clips;
}

}  // namespace synth

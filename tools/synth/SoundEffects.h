/*
 * Declares the sound effect recipes, which return their samples as a Buffer and take the random
 * generator by reference, so its state carries over from one call to the next when a generator is
 * shared.
 */
#pragma once
#include "Buffer.h"
#include "Rng.h"

namespace synth {

// One recipe per sound effect; ClipTable.cpp names them.
Buffer Shot(Rng& rng);
Buffer Reload(Rng& rng);
Buffer EmptyClick(Rng& rng);
Buffer UiClick(Rng& rng);
Buffer DoorOpen(Rng& rng);
Buffer JailDoorOpen(Rng& rng);
Buffer PlayerHurt(Rng& rng);

Buffer ZombieGrowl(Rng& rng);
Buffer ZombieAttack(Rng& rng);
Buffer ZombieDamage(Rng& rng);
Buffer ZombieDeath(Rng& rng);

Buffer RobotBeep(Rng& rng);
Buffer RobotAttack(Rng& rng);
Buffer RobotDamage(Rng& rng);
Buffer RobotShoot(Rng& rng);
Buffer RobotRicochet(Rng& rng);
Buffer RobotDeath(Rng& rng);

Buffer MutantRoar(Rng& rng);
Buffer MutantAttack(Rng& rng);
Buffer MutantDamage(Rng& rng);
Buffer MutantDeath(Rng& rng);

Buffer BossRoar(Rng& rng);
Buffer BossRise(Rng& rng);
Buffer BossAttack(Rng& rng);
Buffer BossDamage(Rng& rng);
Buffer BossDeath(Rng& rng);

// Built as a one-second loop; Elevator below is a three-second one.
Buffer Projectile(Rng& rng);
Buffer Explosion(Rng& rng);
Buffer CapsuleBreak(Rng& rng);
Buffer Elevator(Rng& rng);
Buffer ElevatorDoor(Rng& rng);
Buffer ElevatorCrash(Rng& rng);

Buffer WinJingle(Rng& rng);
Buffer LoseJingle(Rng& rng);

}  // namespace synth

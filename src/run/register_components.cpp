/*
 * Enters the component types of a level run into the registry the caller passes in.
 */
#include "run/register_components.h"

#include "run/BloodEffect.h"
#include "run/CivillianHit.h"
#include "run/Enemy.h"
#include "run/GameManager.h"
#include "run/Terrorist.h"
#include "run/TerroristHit.h"
#include "run/TimedLevelWalk.h"

void RegisterRunComponents(engine::ComponentRegistry& registry) {
    // The name is a separate string, so renaming the class leaves the registered name as it was.
    registry.Register<GameManager>("GameManager");
    registry.Register<Terrorist>("Terrorist");
    registry.Register<TerroristHit>("TerroristHit");
    registry.Register<CivillianHit>("CivillianHit");
    registry.Register<Enemy>("Enemy");
    registry.Register<BloodEffect>("BloodEffect");
    registry.Register<TimedLevelWalk>("TimedLevelWalk");
}

#include "infantry/player/WalkSway.h"

#include "infantry/player/FPScontroller.h"

// The tests run in the order walk, run, rest; a later one that holds wins, so running prone
// rests.
BobMotion::Pace WalkSway::ChoosePace(const FPScontroller& soldier) const {
    Pace pace = Pace::Rest;
    if (soldier.Walking && !soldier.Running && !soldier.prone) {
        pace = Pace::Walk;
    }
    if (soldier.Running) {
        pace = Pace::Run;
    }
    if ((!soldier.Running && !soldier.Walking) || soldier.prone) {
        pace = Pace::Rest;
    }
    return pace;
}

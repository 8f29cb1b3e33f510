/*
 * Running outranks walking, and a soldier doing neither gets the resting pace.
 */
#include "infantry/player/CameraBob.h"

#include "infantry/player/FPScontroller.h"

BobMotion::Pace CameraBob::ChoosePace(const FPScontroller& soldier) const {
    if (soldier.Walking && !soldier.Running) {
        return Pace::Walk;
    }
    return soldier.Running ? Pace::Run : Pace::Rest;
}

#include "menus/LoadingSplash.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "platform/AdService.h"

using namespace engine;

namespace {

constexpr float kFull = 100;  // percent
constexpr const char* kUpdate = "Update";

}  // namespace

void LoadingSplash::Fields(FieldVisitor& visitor) {
    FIELD(loadingbar);
    STATE(currentamount);
    FIELD(speed);
}

// The frame the bar fills shows it full; the next one asks for the break ad and moves on.
void LoadingSplash::Update() {
    if (currentamount < kFull) {
        currentamount += speed * Time::deltaTime();
    } else {
        platform::AdService::Instance().GameplayBreakAd();
        SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex() + 1);
    }
    if (!loadingbar) {
        missing_.Report(*this, kUpdate, "loadingbar");
        return;
    }
    Image* bar = loadingbar->gameObject()->GetComponent<Image>();
    if (!bar) {
        missing_.Report(*this, kUpdate, "the image on loadingbar");
        return;
    }
    bar->fillAmount = Math::Clamp01(currentamount / kFull);
}

/*
 * Start sets a timed call by name that loads the menu scene, so Splashing must stay registered in
 * Operations under that same name.
 */
#include "menus/Loading.h"

#include "engine/Engine.h"

using namespace engine;

namespace {

constexpr const char* kSplashing = "Splashing";
constexpr float kSplashSeconds = 3;
constexpr int kMenuBuildIndex = 1;

}  // namespace

void Loading::Operations(OperationList<Loading>& operations) {
    operations.Add(kSplashing, &Loading::Splashing);
}

void Loading::Start() {
    Invoke(kSplashing, kSplashSeconds);
}

void Loading::Splashing() {
    SceneManager::LoadScene(kMenuBuildIndex);
}

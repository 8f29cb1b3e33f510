/*
 * Gives the registry the menus' component classes, each paired with a string that matches its
 * class name, lower-case gridsnap included. The string is a literal of its own, so renaming a
 * class does not change it. A new component needs its header and a Register line here.
 */
#include "menus/register_components.h"

#include "menus/BannerAdsScript.h"
#include "menus/ChosenRifleView.h"
#include "menus/DemoScript.h"
#include "menus/Levels.h"
#include "menus/Loading.h"
#include "menus/LoadingSplash.h"
#include "menus/MainMenuManager.h"
#include "menus/QuitScript.h"
#include "menus/RowFade.h"
#include "menus/SettingPanel.h"
#include "menus/gridsnap.h"

void RegisterMenusComponents(engine::ComponentRegistry& registry) {
    registry.Register<MainMenuManager>("MainMenuManager");
    registry.Register<Levels>("Levels");
    registry.Register<gridsnap>("gridsnap");
    registry.Register<RowFade>("RowFade");
    registry.Register<ChosenRifleView>("ChosenRifleView");
    registry.Register<Loading>("Loading");
    registry.Register<LoadingSplash>("LoadingSplash");
    registry.Register<SettingPanel>("SettingPanel");
    registry.Register<QuitScript>("QuitScript");
    registry.Register<BannerAdsScript>("BannerAdsScript");
    registry.Register<DemoScript>("DemoScript");
}

#include "sniper/Gun.h"

using namespace engine;

Gun::Gun() {}
void Gun::Fields(FieldVisitor&) {}
void Gun::Operations(OperationList<Gun>&) {}
void Gun::Awake() {}
void Gun::Start() {}
void Gun::FixedUpdate() {}
void Gun::Update() {}
void Gun::OnGUI() {}
void Gun::Shoot() {}
void Gun::SetActive(bool) {}
void Gun::Reload() {}
void Gun::Zoom() {}
void Gun::ZoomToggle() {}
void Gun::ZoomDelta(int) {}
void Gun::OffsetAdjust(Vector2) {}

#pragma once

// What a scene-building call or an overlay's opener is: the loading screen builds one of these,
// and an overlay gives its opener back by it.
enum SceneKind { SCENE_KIND_NONE = -100, SCENE_KIND_COLLECTION = 1, SCENE_KIND_MAP = 2, SCENE_KIND_STAGE = 3 };

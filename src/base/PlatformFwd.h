#pragma once

// The platform classes that game headers name by pointer or reference only, declared once.
// A game header includes this instead of the platform header (or its own list of
// declarations), so that it stays cheap to include; its source file includes the real header.
namespace platform {

// Objects and the scene (platform/core).
class Behaviour;
class Component;
class GameObject;
class Template;
class Transform;

// Input (platform/input).
class AxisRegistry;

// Drawing (platform/render, platform/mesh).
class Camera;
class Mesh;
class MeshRenderer;
class Texture2D;

// Physics (platform/physics).
class Collider;
class Rigidbody;
class WheelCollider;

// Sound (platform/audio).
class AudioSource;

// The UI toolkit (platform/ui).
class Button;
class Canvas;
class Image;
class RectTransform;
class Text;
class ValueControl;

} // namespace platform

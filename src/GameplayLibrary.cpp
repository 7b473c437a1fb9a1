// Anchor of the gameplay library so that it links while subsystems are still being filled in.
namespace Gameplay { int LIBRARY_ANCHOR = 0; }

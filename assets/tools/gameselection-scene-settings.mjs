// The lobby's settings screen. This copy adds nothing: the screen and its binding to the lobby's
// "Btn_Settings" come with the settings module itself.
export default function addSettings(scene) {
  return scene;
}

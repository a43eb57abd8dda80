// A small stand-in for the game selection scene, for the lobby screen tests: the settings module's
// screens plus a feedback-like screen "FeedBack_Bg" whose input fields slide above the keyboard.
// `node build-settings-test-scene.mjs OUT` writes an assets folder: OUT/bundles/index.json and the
// bundle OUT/bundles/settingstest with the scene "SettingsTest".
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import addSettingsScreens from '../../../assets/tools/gameselection-scene-settings.mjs';
import { addCanvasScalers, rect } from '../../../assets/tools/scene-nodes.mjs';

const out = process.argv[2];
if (!out) throw new Error('usage: build-settings-test-scene.mjs OUT');

const field = (name, y) => ({
  name,
  components: [
    rect([400, 50], { anchoredPosition: [0, y] }),
    { type: 'Image', sprite: 'InputBg' },
    { type: 'InputField' },
    { type: 'InputfieldFocused' },
  ],
});

const scene = {
  name: 'SettingsTest',
  objects: [{
    name: 'FeedbackCanvas',
    components: [rect([1280, 720]), { type: 'Canvas', renderMode: 'ScreenSpaceOverlay' }],
    children: [{
      name: 'FeedBack_Bg',
      components: [rect([0, 0], { anchorMin: [0, 0], anchorMax: [1, 1] }), { type: 'InputfieldSlideScreen' }],
      // The low field's bottom edge sits 30 % of the 720-pixel screen above its bottom.
      children: [field('Input_High', 200), field('Input_Low', -360 + 216 + 25)],
    }],
  }],
};
const sprites = {};
addSettingsScreens(scene, { sprites });
// Scaled to the window as the lobby's canvases are.
addCanvasScalers(scene.objects);

const write = (rel, value) => {
  const file = join(out, rel);
  mkdirSync(dirname(file), { recursive: true });
  writeFileSync(file, JSON.stringify(value, null, 1) + '\n');
};
write('bundles/index.json', { scenes: { SettingsTest: 'settingstest' } });
write('bundles/settingstest/bundle.json', { name: 'settingstest', scenes: ['SettingsTest'], sprites });
write('bundles/settingstest/scenes/SettingsTest.json', scene);

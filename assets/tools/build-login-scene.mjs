// Generates the "login" bundle: bundle.json and scenes/Login.json, the login scene with its
// mobile-number and one-time-password views, the social buttons, the registration, verification
// and recovery screens, and the shared pop-up. Run from anywhere:
// `node assets/tools/build-login-scene.mjs`. The outputs are committed; edit the modules, not the JSON.
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { addCanvasScalers, rect, writeJson } from './scene-nodes.mjs';
import loginScreen from './login-scene-views.mjs';
import accountScreens from './login-scene-account.mjs';
import errorCanvas from './login-scene-popup.mjs';

const bundleDir = join(dirname(fileURLToPath(import.meta.url)), '..', 'bundles', 'login');

const scene = {
  name: 'Login',
  _generated: 'by assets/tools/build-login-scene.mjs',
  objects: [
    {
      // The scene's own managers: the screen stack and the Google sign-in's callback address
      // (a second listener, when one already lives for the whole run, removes itself).
      name: 'LoginManagers',
      components: [{ type: 'UIManager' }],
      children: [{ name: 'GoogleLoginListener', components: [{ type: 'GoogleLoginListener' }] }],
    },
    {
      name: 'LoginCanvas',
      components: [rect([1280, 720]), { type: 'Canvas', renderMode: 'ScreenSpaceOverlay', sortingOrder: 0 }],
      children: [loginScreen(), ...accountScreens()],
    },
    errorCanvas(),
  ],
};

const sprites = {};
for (const [s, size] of Object.entries({
  LoginBg: [1280, 720], InputBg: [400, 60], OtpBox: [56, 64], AlertIcon: [30, 30], BtnFacebook: [300, 60],
  BtnGoogle: [300, 60], checked: [40, 40], unchecked: [40, 40], register_unpressed: [260, 60], ragister_pressed: [260, 60],
  back_unpressed: [260, 60], back_pressed: [260, 60], send_unpressed: [300, 56], send_pressed: [300, 56],
})) sprites[s] = { size };

const bundle = {
  name: 'login',
  _generated: 'by assets/tools/build-login-scene.mjs',
  scenes: ['Login'],
  templates: [],
  sprites,
  audioClips: {},
};

// Every screen canvas fits the window from the 1280 x 720 layout.
addCanvasScalers(scene.objects);

const write = (rel, value) => writeJson(bundleDir, rel, value);
write('bundle.json', bundle);
write('scenes/Login.json', scene);
console.log(`wrote ${bundleDir}`);

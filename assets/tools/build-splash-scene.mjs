// Generates the "splash" bundle: bundle.json and scenes/Splash.json, the first scene of the app.
// Run from anywhere: `node assets/tools/build-splash-scene.mjs`. The outputs are committed.
//
// The scene holds the app-wide managers and overlays (splash-scene-overlays.mjs) and the splash
// screen: background, the logo (scaled in a second after the first frame), the progress bar
// "Bg_Loader" with its filled image "Bg_fill_Loader", and the pop-ups (splash-scene-popups.mjs).
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import addAppOverlays from './splash-scene-overlays.mjs';
import addSplashPopups from './splash-scene-popups.mjs';
import { addCanvasScalers, rect, writeJson } from './scene-nodes.mjs';

const bundleDir = join(dirname(fileURLToPath(import.meta.url)), '..', 'bundles', 'splash');

const bundle = {
  name: 'splash',
  _generated: 'by assets/tools/build-splash-scene.mjs',
  scenes: ['Splash'],
  templates: [],
  sprites: {
    SplashBg: { size: [1280, 720] },
    SplashLogo: { size: [520, 200] },
    LoaderBg: { size: [640, 28] },
    LoaderFill: { size: [632, 20] },
    PreloaderSpinner: { size: [96, 96] },
    LoadingScreenBg: { size: [1280, 720] },
    PopupBg: { size: [760, 340] },
    PopupDim: { size: [1280, 720] },
    BtnOk: { size: [200, 56] },
    BtnCancel: { size: [200, 56] },
  },
  animationClips: { Preloader: { length: 1, loop: true } },
  animators: { Preloader: { states: ['Idle', 'Preloader'], defaultState: 'Idle' } },
};

function splashCanvas() {
  const canvas = {
    name: 'SplashCanvas',
    components: [
      rect([1280, 720]), { type: 'Canvas', renderMode: 'ScreenSpaceOverlay', sortingOrder: 0 },
      { type: 'Splash', FillSpeed: 0.5, logo: 'SplashCanvas/logo', foceFullyUpdate: 'SplashCanvas/foceFullyUpdate',
        SimpleUpdate: 'SplashCanvas/SimpleUpdate', MaintainanceMode: 'SplashCanvas/MaintainanceMode' },
    ],
    children: [
      { name: 'Bg', components: [rect([0, 0], { anchorMin: [0, 0], anchorMax: [1, 1] }), { type: 'Image', sprite: 'SplashBg', raycastTarget: false }] },
      {
        name: 'logo', scale: [0, 0, 0],
        components: [rect([520, 200], { anchoredPosition: [0, 90] }), { type: 'Image', sprite: 'SplashLogo', raycastTarget: false }],
        children: [
          { name: 'Txt_Logo', components: [rect([500, 110], { anchoredPosition: [0, 20] }),
                                           { type: 'Text', text: 'TABRIX POOL', fontSize: 64, alignment: 'MiddleCenter', raycastTarget: false }] },
          { name: 'Txt_LogoLine', components: [rect([500, 40], { anchoredPosition: [0, -56] }),
                                               { type: 'Text', text: '8 Ball  -  9 Ball', fontSize: 26, alignment: 'MiddleCenter', raycastTarget: false }] },
        ],
      },
      {
        name: 'Bg_Loader',
        components: [rect([640, 28], { anchorMin: [0.5, 0], anchorMax: [0.5, 0], anchoredPosition: [0, 110] }),
                     { type: 'Image', sprite: 'LoaderBg', raycastTarget: false }],
        children: [{
          name: 'Bg_fill_Loader',
          components: [rect([632, 20]), { type: 'Image', sprite: 'LoaderFill', fillMethod: 'Horizontal',
                                          fillOrigin: 0, fillAmount: 0, raycastTarget: false }],
        }],
      },
    ],
  };
  return addSplashPopups(canvas);
}

const scene = { name: 'Splash', _generated: bundle._generated, objects: [] };
// The splash screen first: its pop-ups draw below the overlays.
scene.objects.push(splashCanvas());
addAppOverlays(scene);
// Every screen canvas fits the window from the 1280 x 720 layout.
addCanvasScalers(scene.objects);

const write = (rel, value) => writeJson(bundleDir, rel, value);
write('bundle.json', bundle);
write('scenes/Splash.json', scene);
console.log(`wrote ${bundleDir}`);

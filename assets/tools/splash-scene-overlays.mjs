// The app-wide part of the splash scene: the managers that live for the whole run and the two
// overlays shown over every later scene (the preloader spinner and the loading screen). Both roots
// carry DontDestroyOnLoad, so they move to the persistent scene on the first frame.

import { rect } from './scene-nodes.mjs';

const hidden = [0, 0, 0];
const full = (extra = {}) => rect([0, 0], { anchorMin: [0, 0], anchorMax: [1, 1], ...extra });
const text = (name, value, size, pos, fontSize) => ({
  name, components: [rect(size, { anchoredPosition: pos }),
                     { type: 'Text', text: value, fontSize, alignment: 'MiddleCenter', raycastTarget: false }],
});

// Order matters: each manager finds the ones before it when it is created.
const MANAGERS = [
  'GS', 'GlobalClass', 'NetworkCheck', 'GamesConfig', 'SocketHandler', 'SocketEventManager',
  'SocketEventReceiver', 'AudioManager', 'TabrixController', 'TabrixRoomManager', 'LoadAssetBundle',
  'LoginProcess', 'FacebookLoginProccess',
  // The lobby's side of a rejoin: it takes the rejoin reply in; the match scene's own carries it on.
  'ReConnectionHandler',
];

function managers() {
  return {
    name: 'AppManagers',
    components: [{ type: 'DontDestroyOnLoad' }, ...MANAGERS.map((type) => ({ type }))],
  };
}

// The spinner with its text, over a dim that keeps the pointer off the screen below while shown.
function preloader() {
  return {
    name: 'Preloader', scale: hidden,
    components: [full(), { type: 'Image', sprite: 'PopupDim' }, { type: 'Preloader' }],
    children: [
      { name: 'Img_Preloader',
        components: [rect([96, 96], { anchoredPosition: [0, 30] }), { type: 'Image', sprite: 'PreloaderSpinner', raycastTarget: false },
                     { type: 'Animator', controller: 'Preloader', defaultState: 'Idle' }] },
      text('Txt_Preloader', '', [720, 40], [0, -50], 24),
    ],
  };
}

function loadingScreen() {
  return {
    name: 'LoadingScreen', scale: hidden,
    components: [full(), { type: 'Image', sprite: 'LoadingScreenBg' }, { type: 'LoadingScreen' }],
    children: [
      { name: 'Img_Loading',
        components: [rect([120, 120], { anchoredPosition: [0, 40] }), { type: 'Image', sprite: 'PreloaderSpinner', raycastTarget: false }] },
      text('Txt_Loading', 'Please wait..', [720, 44], [0, -60], 28),
    ],
  };
}

export default function addAppOverlays(scene) {
  scene.objects.push(managers(), {
    name: 'AppOverlays',
    components: [rect([1280, 720]), { type: 'Canvas', renderMode: 'ScreenSpaceOverlay', sortingOrder: 50 },
                 { type: 'DontDestroyOnLoad' }],
    children: [loadingScreen(), preloader()],
  });
  return scene;
}

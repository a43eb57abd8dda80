// The lobby's own screens over the game selection: the settings screen "Settings" (music, sound and
// vibration switches, the music volume bar) and the cue screen "Cues", both on the canvas
// "LobbyPopupCanvas", hidden until opened, and the shared message box (the built-in template
// "_prefabs/ErrorCanvas") unless the scene has one. The dashboard's buttons open them:
//   {"target": "LobbyPopupCanvas/Settings", "component": "Settings", "op": "OpenSettingsScreen"}
//   {"target": "LobbyPopupCanvas/Cues", "component": "Cues", "op": "OpenCueScreen"}
// Call it with the scene object tree (and, optionally, { sprites } to add the screens' sprites to
// the bundle's list).

import { findNode, rect } from './scene-nodes.mjs';
import { hidden, image, text, call, button, errorPopUpSprites } from './shared-popups.mjs';

const CANVAS = 'LobbyPopupCanvas';
const SETTINGS = `${CANVAS}/Settings`;
const CUES = `${CANVAS}/Cues`;
const BAR_SEGMENTS = 4; // one per volume step, 0 to 3
const stretch = { anchorMin: [0, 0], anchorMax: [1, 1] };

// One switch row: a label and the pair "Btn_ON" / "Btn_Off" under its group object.
function switchRow(label, group, op, y) {
  return [
    { name: `${group}_Label`, components: [rect([180, 44], { anchoredPosition: [-150, y] }), text(label, { fontSize: 24, alignment: 'MiddleLeft' })] },
    {
      name: group,
      components: [rect([200, 44], { anchoredPosition: [90, y] })],
      children: [
        button('Btn_ON', [90, 44], { anchoredPosition: [-50, 0] }, 'on_unselected', 'ON', call(SETTINGS, 'Settings', op, 1)),
        button('Btn_Off', [90, 44], { anchoredPosition: [50, 0] }, 'off_selected', 'OFF', call(SETTINGS, 'Settings', op, 0)),
      ],
    },
  ];
}

// The volume bar: pressing anywhere on it steps the volume; its children are the segments.
function volumeBar(y) {
  const w = 44, gap = 6;
  const x0 = -((BAR_SEGMENTS - 1) * (w + gap)) / 2;
  return [
    { name: 'Volume_Label', components: [rect([180, 44], { anchoredPosition: [-150, y] }), text('Volume', { fontSize: 24, alignment: 'MiddleLeft' })] },
    {
      name: 'MusicBar_Bg',
      components: [rect([200, 44], { anchoredPosition: [90, y] }), image('MusicBar_Bg'), { type: 'Button', onClick: call(SETTINGS, 'Settings', 'OnClickVolumeBar') }],
      children: Array.from({ length: BAR_SEGMENTS }, (_, i) => ({
        name: `Bar${i + 1}`,
        components: [rect([w, 24 + i * 5], { anchoredPosition: [x0 + i * (w + gap), 0] }), image('fill_seekbar', { raycastTarget: false })],
      })),
    },
  ];
}

// A lobby screen: a dimmed layer hidden until opened, holding the panel "Popup" with a title and a
// close button, then `content`.
function screen(name, component, closeOp, content) {
  return {
    name, scale: hidden,
    components: [rect([0, 0], stretch), image('PopupDim'), component],
    children: [{
      name: 'Popup',
      components: [rect([560, 420]), image('PopupBg')],
      children: [
        { name: 'Title', components: [rect([400, 50], { anchoredPosition: [0, 165] }), text(name, { fontSize: 32 })] },
        button('Btn_Close', [44, 44], { anchoredPosition: [245, 175] }, 'BtnClose', 'X', call(`${CANVAS}/${name}`, component.type, closeOp), { fontSize: 22 }),
        ...content,
      ],
    }],
  };
}

function settingsScreen() {
  return screen('Settings', { type: 'Settings', Popup: `${SETTINGS}/Popup`, MusicBar_Bg: `${SETTINGS}/Popup/MusicBar_Bg` }, 'OnClickCloseBtn', [
    ...switchRow('Music', 'MusicBtns', 'OnClickMusicOnOffBtns', 85),
    ...switchRow('Sound', 'SoundBtns', 'OnClickSoundOnOffBtns', 15),
    ...switchRow('Vibration', 'Vibrationbtns', 'OnClickVibrationBtns', -55),
    ...volumeBar(-125),
  ]);
}

// The cue list: a scroll view whose content "Content_Cues" holds one cell per cue.
// Five cells fit the list's 320 units: the window draws no clipping for scroll views yet.
const CUE_NAMES = ['Classic Cue', 'Bronze Cue', 'Silver Cue', 'Golden Cue', 'Diamond Cue'];
function cueScreen() {
  const cell = (label, i) => ({
    name: `Cue${i + 1}`,
    components: [rect([500, 56], { anchorMin: [0.5, 1], anchorMax: [0.5, 1], anchoredPosition: [0, -8 - 28 - i * 62] }), image('CueCell_Bg', { raycastTarget: false })],
    children: [{ name: 'Text', components: [rect([460, 56]), text(label, { fontSize: 22, alignment: 'MiddleLeft' })] }],
  });
  return screen('Cues', { type: 'Cues', Popup: `${CUES}/Popup` }, 'CloseCueScreen', [{
    name: 'CueList',
    components: [rect([520, 320], { anchoredPosition: [0, -25] }), image('CueList_Bg'),
                 { type: 'ScrollRect', content: `${CUES}/Popup/CueList/Content_Cues`, vertical: true, horizontal: false }],
    children: [{
      name: 'Content_Cues',
      components: [rect([520, 16 + CUE_NAMES.length * 62], { anchorMin: [0.5, 1], anchorMax: [0.5, 1], pivot: [0.5, 1], anchoredPosition: [0, 0] })],
      children: CUE_NAMES.map(cell),
    }],
  }]);
}

/** Sprites the screens show, for the bundle's sprite list. */
export const settingsSprites = {
  on_selected: { size: [96, 48] }, on_unselected: { size: [96, 48] },
  off_selected: { size: [96, 48] }, off_unselected: { size: [96, 48] },
  fill_seekbar: { size: [44, 40] }, unfill_seekbar: { size: [44, 40] }, MusicBar_Bg: { size: [200, 44] },
  CueCell_Bg: { size: [500, 56] }, CueList_Bg: { size: [520, 320] },
  ...Object.fromEntries([...errorPopUpSprites, 'BtnClose'].map((s) => [s, { size: [64, 64] }])),
};

export default function addSettingsScreens(scene, { sprites } = {}) {
  if (findNode(scene.objects, CANVAS)) throw new Error(`gameselection-scene-settings: the scene has "${CANVAS}" already`);
  scene.objects.push({
    name: CANVAS,
    components: [rect([1280, 720]), { type: 'Canvas', renderMode: 'ScreenSpaceOverlay', sortingOrder: 5 }],
    children: [settingsScreen(), cueScreen()],
  });
  if (!findNode(scene.objects, 'ErrorCanvas')) scene.objects.push({ resource: '_prefabs/ErrorCanvas', name: 'ErrorCanvas' });
  if (sprites) for (const [k, v] of Object.entries(settingsSprites)) if (!sprites[k]) sprites[k] = v;
  return scene;
}

// The splash screen's three pop-ups, children of the splash canvas and hidden at scale 0: the
// maintenance message "MaintainanceMode" (its text "Txt_ErrorMsg" holds the backend's message; no
// button: the player stays on it), the optional update "SimpleUpdate" ("Update" and "Later") and
// the mandatory update "foceFullyUpdate" ("Update" only).

import { rect } from './scene-nodes.mjs';

const SPLASH = { target: 'SplashCanvas', component: 'Splash' };
const hidden = [0, 0, 0];
const text = (name, value, size, pos, fontSize) => ({
  name, components: [rect(size, { anchoredPosition: pos }),
                     { type: 'Text', text: value, fontSize, alignment: 'MiddleCenter', raycastTarget: false }],
});
const button = (name, pos, sprite, label, op) => ({
  name,
  components: [rect([200, 56], { anchoredPosition: pos }), { type: 'Image', sprite }, { type: 'Button', onClick: { ...SPLASH, op } }],
  children: [text(`${name}_Text`, label, [200, 56], [0, 0], 24)],
});

// A dimmed screen with a centred panel: header, message and the given buttons.
function popup(name, header, message, buttons) {
  return {
    name, scale: hidden,
    components: [rect([0, 0], { anchorMin: [0, 0], anchorMax: [1, 1] }), { type: 'Image', sprite: 'PopupDim' }],
    children: [{
      name: `${name}_Panel`,
      components: [rect([760, 340]), { type: 'Image', sprite: 'PopupBg' }],
      children: [
        text('Txt_Header', header, [700, 50], [0, 120], 32),
        // The backend's maintenance message on one line.
        text('Txt_ErrorMsg', message, [700, 140], [0, 20], 22),
        ...buttons,
      ],
    }],
  };
}

export default function addSplashPopups(canvas) {
  canvas.children.push(
    popup('MaintainanceMode', 'Maintenance', '', []),
    popup('SimpleUpdate', 'Update Available', 'A new version of the game is available.', [
      button('Btn_Later', [-120, -110], 'BtnCancel', 'Later', 'onclickLaterUpdate'),
      button('Btn_Update', [120, -110], 'BtnOk', 'Update', 'onClickApplicationUpdate'),
    ]),
    popup('foceFullyUpdate', 'Update Required', 'This version is no longer supported.\nPlease update the game to continue.', [
      button('Btn_Update', [0, -110], 'BtnOk', 'Update', 'onClickApplicationUpdate'),
    ]),
  );
  return canvas;
}

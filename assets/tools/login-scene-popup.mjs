// The shared pop-up of the "Login" scene on its own canvas above the screens: the dimmed layer
// "ErrorPanel" and the box "ErrorPopUp" with "Header", "ErrorMsg", "Txt_ErrorPanelMsg", "Btn_Ok"
// and "Btn_Cancel". The backend's error replies ("NR", "WP", "POP") show here.

import { rect } from './scene-nodes.mjs';
import { at, button, call, hidden, label } from './login-scene-widgets.mjs';

const POPUP = 'ErrorCanvas/ErrorPanel/ErrorPopUp';

export default function errorCanvas() {
  // Both buttons sit in the row "Buttons": the pop-up places them at x 0, or -60 and 60, within it.
  const ok = button('Btn_Ok', [0, 0], [110, 48], 'BtnOk', 'OK', call(POPUP, 'ErrorPopUp', 'OnClickBtn', 'ok'));
  const cancel = button('Btn_Cancel', [0, 0], [110, 48], 'BtnCancel', 'Cancel', call(POPUP, 'ErrorPopUp', 'OnClickBtn', 'cancel'));
  return {
    name: 'ErrorCanvas',
    components: [rect([1280, 720]), { type: 'Canvas', renderMode: 'ScreenSpaceOverlay', sortingOrder: 10 }],
    children: [{
      name: 'ErrorPanel', scale: hidden,
      components: [rect([0, 0], { anchorMin: [0, 0], anchorMax: [1, 1] }), { type: 'Image', sprite: 'PopupDim' }],
      children: [{
        name: 'ErrorPopUp', scale: hidden,
        components: [at([0, 0], [520, 260]), { type: 'Image', sprite: 'PopupBg' }, { type: 'ErrorPopUp' }],
        children: [
          label('Header', '', [0, 92], [480, 44], 26),
          label('ErrorMsg', '', [0, 28], [480, 80], 20),
          label('Txt_ErrorPanelMsg', '', [0, -25], [480, 30], 16),
          { name: 'Buttons', components: [at([0, -85], [480, 48])], children: [{ ...ok, scale: hidden }, { ...cancel, scale: hidden }] },
        ],
      }],
    }],
  };
}

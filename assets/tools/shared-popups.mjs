// The shared message box "ErrorPopUp" every scene carries: a dimmed layer "ErrorPanel" (the box's
// parent) over the screen and the box, both hidden until a caller shows them. The match scene
// builds it in place; the lobby and login scenes place the built-in template "_prefabs/ErrorCanvas"
// written from this by build-shared-resources.mjs.

import { rect, screenScaler } from './scene-nodes.mjs';

export const hidden = [0, 0, 0];
export const image = (sprite, extra = {}) => ({ type: 'Image', sprite, ...extra });
export const text = (value, extra = {}) => ({ type: 'Text', text: value, fontSize: 20, alignment: 'MiddleCenter', raycastTarget: false, ...extra });
export const call = (target, component, op, arg) => (arg === undefined ? { target, component, op } : { target, component, op, arg: String(arg) });

/** A push button: its sprite, a label, and a call on click. */
export function button(name, size, where, sprite, label, onClick, extra = {}) {
  return {
    name, ...(extra.scale ? { scale: extra.scale } : {}),
    components: [rect(size, where), image(sprite), onClick ? { type: 'Button', onClick } : { type: 'Button' }, ...(extra.components || [])],
    children: label ? [{ name: `${name}_Text`, components: [rect(size), text(label, { fontSize: extra.fontSize || 20 })] }] : [],
  };
}

const POPUP = 'ErrorCanvas/ErrorPanel/ErrorPopUp';

export function errorCanvas() {
  return {
    name: 'ErrorCanvas',
    components: [rect([1280, 720]), { type: 'Canvas', renderMode: 'ScreenSpaceOverlay', sortingOrder: 10 }, screenScaler()],
    children: [{
      name: 'ErrorPanel', scale: hidden,
      components: [rect([0, 0], { anchorMin: [0, 0], anchorMax: [1, 1] }), image('PopupDim')],
      children: [{
        name: 'ErrorPopUp', scale: hidden,
        components: [rect([480, 250]), image('PopupBg'), { type: 'ErrorPopUp' }],
        children: [
          { name: 'Header', components: [rect([440, 44], { anchoredPosition: [0, 90] }), text('', { fontSize: 26 })] },
          { name: 'ErrorMsg', components: [rect([460, 80], { anchoredPosition: [0, 25] }), text('', { fontSize: 18 })] },
          { name: 'Txt_ErrorPanelMsg', components: [rect([440, 30], { anchoredPosition: [0, -25] }), text('', { fontSize: 16 })] },
          // The buttons' row: the layouts place them at x 0 or -60 / 60 within it.
          {
            name: 'Buttons', components: [rect([440, 46], { anchoredPosition: [0, -85] })],
            children: [
              button('Btn_Ok', [110, 46], {}, 'BtnOk', 'OK', call(POPUP, 'ErrorPopUp', 'OnClickBtn', 'ok'), { scale: hidden }),
              button('Btn_Cancel', [110, 46], {}, 'BtnCancel', 'Cancel', call(POPUP, 'ErrorPopUp', 'OnClickBtn', 'cancel'), { scale: hidden }),
            ],
          },
        ],
      }],
    }],
  };
}

/** Sprites the pop-up draws, for a bundle's sprite list. */
export const errorPopUpSprites = ['PopupDim', 'PopupBg', 'BtnOk', 'BtnCancel'];

// The matchmaking pop-up of the "GameSelection" scene, on its own canvas above the lobby: the
// screen "MatchMakingScreen" (the MatchMacking component's own object, hidden at scale 0) with
// "MatchMaking_Bg" holding the player's side "User" and the opponent's side "Oponent" (picture
// frame, name, chips), the searching animation "OpponentSearchAnim", the footer hint
// "Txt_MatchMakingInstruction" and the close button "Btn_MatchMakingClose".
import { button, call, image, rect, stretch, text } from './gameselection-scene-widgets.mjs';

const hidden = [0, 0, 0];
const SCREEN = 'MatchMakingCanvas/MatchMakingScreen';
// The title's place (top centre of the panel) from the searching ring and the opponent's frame,
// which both sit at (250, 80).
const TITLE_FROM_RING = [-250, 155];

// One side: the mask's first child is the picture frame, shown when the seat is known.
function side(name, x, mask, picture, nameText, chipsText, label, frameExtras = []) {
  return {
    name,
    components: [rect([360, 380], { anchoredPosition: [x, 10] })],
    children: [
      { name: mask, components: [rect([170, 170], { anchoredPosition: [0, 70] }), image('AvatarSlot')],
        children: [{
          name: `${mask}_Frame`, scale: hidden, components: [rect([170, 170]), image('AvatarFrame', { raycastTarget: false })],
          children: [{ name: picture, components: [rect([150, 150]), image('DefaultAvatar', { raycastTarget: false }),
                                                   { type: 'IMGLoader' }] }, ...frameExtras],
        }] },
      // Wider than the side, clear of the other side's name.
      text(nameText, label, [440, 44], [0, -50], 26),
      text(chipsText, '', [340, 36], [0, -95], 22),
    ],
  };
}

export default function addMatchmaking(scene) {
  if (scene.objects.some((n) => n.name === 'MatchMakingCanvas'))
    throw new Error('gameselection-scene-matchmaking: the scene already has a "MatchMakingCanvas"');
  const screen = {
    name: 'MatchMakingScreen', scale: hidden,
    components: [stretch(), image('PopupDim'), { type: 'MatchMacking' }],
    children: [{
      name: 'MatchMaking_Bg',
      components: [rect([1220, 560]), image('PopupBg')],
      children: [
        side('User', -250, 'UserProfileMask', 'UserProfilePicture_MatchMaking', 'Txt_UserName', 'Txt_UserChips', ''),
        // The title that says the opponent is found shows with the opponent's picture frame.
        side('Oponent', 250, 'OponentProfileMask', 'OpponentProfilePicture_Matchmaking', 'Txt_OponentName',
             'Txt_OponentChips', '', [text('Txt_MatchMakingFound', 'Opponent found', [700, 50], TITLE_FROM_RING, 32)]),
        text('Txt_VS', 'VS', [120, 80], [0, 80], 48),
        { name: 'OpponentSearchAnim', scale: hidden,
          // The searching title goes with the searching animation.
          children: [text('Txt_MatchMakingTitle', 'Finding an opponent', [700, 50], TITLE_FROM_RING, 32)],
          components: [rect([150, 150], { anchoredPosition: [250, 80] }), image('SearchRing', { raycastTarget: false }),
                       { type: 'Animator', controller: 'OpponentSearchAnim', defaultState: 'Idle',
                         transitions: [{ bool: 'search', value: true, state: 'Search' },
                                       { bool: 'search', value: false, state: 'Idle' }] }] },
        // Texts draw on one line: the long-wait hint needs nearly the whole width.
        text('Txt_MatchMakingInstruction', '', [1200, 40], [0, -205], 13),
        button('Btn_MatchMakingClose', [64, 64], { anchorMin: [1, 1], anchorMax: [1, 1], anchoredPosition: [-40, -40] },
               'BtnClose', 'X', call(SCREEN, 'MatchMacking', 'OnClickBtns', 'close')),
      ],
    }],
  };
  scene.objects.push({
    name: 'MatchMakingCanvas',
    components: [rect([1280, 720]), { type: 'Canvas', renderMode: 'ScreenSpaceOverlay', sortingOrder: 6 }],
    children: [screen],
  });
  return scene;
}
